/*
 * Maps the configured kind to its trigger class: both serial kinds share SerialTrigger, which
 * tells them apart itself, Midi gets MidiTrigger, and Off yields null.
 */
#include "triggers/triggerfactory.h"

#include "triggers/miditrigger.h"
#include "triggers/serialtrigger.h"
#include "triggers/triggerconfig.h"
#include "triggers/triggersource.h"

namespace triggerfactory {

TriggerSource *create(const TriggerConfig &config, QObject *parent)
{
    switch (config.kind) {
    case TriggerKind::SerialContact:
    case TriggerKind::SerialText:
        return new SerialTrigger(config, parent);
    case TriggerKind::Midi:
        return new MidiTrigger(config, parent);
    case TriggerKind::Off:
        break;
    }
    return nullptr;
}

} // namespace triggerfactory
