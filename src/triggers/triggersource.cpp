/*
 * Maps a stored number to a trigger kind, and lists the system's serial ports as pairs of port
 * name and label.
 */
#include "triggers/triggersource.h"

#include <QSerialPortInfo>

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

bool TriggerSource::serialSupported()
{
    return true;
}

QList<QPair<QString, QString>> TriggerSource::availableSerialPorts()
{
    QList<QPair<QString, QString>> ports;
    // A snapshot: a port plugged in later shows up only when this method is called again.
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), serialPortLabel(info.portName(), info.description())});
    return ports;
}

QString TriggerSource::serialPortLabel(const QString &name, const QString &description)
{
    // "COM3" with the description "USB Serial" becomes "COM3 - USB Serial".
    return description.isEmpty() ? name : name + QStringLiteral(" - ") + description;
}
