#include "triggers/triggerfactory.h"

#include "app/appsettings.h"
#include "triggers/miditrigger.h"
#include "triggers/serialtrigger.h"
#include "triggers/triggersource.h"

namespace triggerfactory {

TriggerSource *create(QObject *parent)
{
    const TriggerKind kind = AppSettings::instance()->triggerKind;
    switch (kind) {
    case TriggerKind::SerialContact:
    case TriggerKind::SerialText:
        return new SerialTrigger(kind, parent);
    case TriggerKind::Midi:
        return new MidiTrigger(parent);
    case TriggerKind::Off:
        break;
    }
    return nullptr;
}

} // namespace triggerfactory
