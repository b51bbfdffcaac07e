#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// What kind of external trigger is configured (setting trigger/kind).
enum class TriggerKind : int {
    Off = 0,
    SerialContact = 1, // contact closure on a modem-status line
    SerialText = 2,    // LF-terminated text commands
    Midi = 3,          // note or control change
};

// Any stored value that is not a known kind means Off.
TriggerKind triggerKindFromInt(int value);

// One external trigger. It only reports on and off; what that does to the recording is the
// trigger controller's business. Created, started and stopped on the GUI thread, and its
// signals are delivered there (the MIDI source queues them from its driver's thread).
class TriggerSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Built by triggerfactory::create (triggerfactory.h).
    static bool serialSupported();
    // True when a MIDI system of this platform can be opened here.
    static bool midiSupported();

    // (port name, display label) of every serial port the system lists, in its order.
    static QList<QPair<QString, QString>> availableSerialPorts();
    // "name - description", or the name alone when there is no description.
    static QString serialPortLabel(const QString &name, const QString &description);
    // (device index, name) of every MIDI input, in index order; may have gaps.
    static QList<QPair<int, QString>> availableMidiInputs();

    // Opens the device and begins reporting; false (with errorOccurred) when it cannot.
    virtual bool start() = 0;
    // Closes the device; nothing is reported afterwards. Safe when not started.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // One line naming the configured source, for the log.
    virtual QString describe() const = 0;

signals:
    void triggeredOn();
    void triggeredOff();
    void logMessage(const QString &text);
    void errorOccurred(const QString &text);
};
