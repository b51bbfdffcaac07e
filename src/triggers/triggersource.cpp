#include "triggers/triggersource.h"

#include <QSerialPortInfo>

#include "app/appsettings.h"
#include "triggers/miditrigger.h"
#include "triggers/serialtrigger.h"

TriggerKind triggerKindFromInt(int value)
{
    switch (value) {
    case int(TriggerKind::SerialContact):
        return TriggerKind::SerialContact;
    case int(TriggerKind::SerialText):
        return TriggerKind::SerialText;
    case int(TriggerKind::Midi):
        return TriggerKind::Midi;
    default:
        return TriggerKind::Off;
    }
}

TriggerSource *TriggerSource::create(QObject *parent)
{
    const TriggerKind kind = triggerKindFromInt(AppSettings::instance()->triggerKind);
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

bool TriggerSource::serialSupported()
{
    return true;
}

QList<QPair<QString, QString>> TriggerSource::availableSerialPorts()
{
    QList<QPair<QString, QString>> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), serialPortLabel(info.portName(), info.description())});
    return ports;
}

QString TriggerSource::serialPortLabel(const QString &name, const QString &description)
{
    return description.isEmpty() ? name : name + QStringLiteral(" - ") + description;
}
