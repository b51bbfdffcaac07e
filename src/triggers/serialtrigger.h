#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "triggers/triggerconfig.h"
#include "triggers/triggersource.h"

// A trigger on a serial port: either a contact on a modem-status line (CTS, DSR or DCD, polled
// every 20 ms) or LF-terminated text commands. Works with the copy of the configuration it was
// built with; a changed configuration takes a new trigger. GUI thread only.
class SerialTrigger : public TriggerSource
{
    Q_OBJECT

public:
    // Reads the modem-status lines of the open port. The default asks the port; a pty has no
    // such lines, so tests give their own.
    using LineReader = std::function<QSerialPort::PinoutSignals(QSerialPort &port)>;

    // config.kind is SerialContact (anything else but SerialText counts as one) or SerialText.
    // Nothing is opened here.
    explicit SerialTrigger(const TriggerConfig &config, QObject *parent = nullptr,
                           LineReader readLines = {});
    ~SerialTrigger() override;

    bool start() override;
    void stop() override;
    bool isRunning() const override;
    QString describe() const override;

    TriggerKind kind() const { return m_kind; }
    // Received bytes not yet ended by a line feed (text mode).
    int pendingBytes() const { return int(m_lineBuffer.size()); }

    // Takes the LF-ended lines out of buffer, read as Latin-1 and trimmed, blank ones left out.
    // A rest longer than any command line is dropped, so a talkative device cannot pile up
    // memory. Any thread.
    static QStringList takeLines(QByteArray &buffer);

private slots:
    void pollControlLines();
    void readCommands();

private:
    void onPortError(QSerialPort::SerialPortError error);

    const TriggerConfig m_config;
    const TriggerKind m_kind;
    QSerialPort *m_port = nullptr; // child; null while closed
    QTimer m_pollTimer;
    QByteArray m_lineBuffer;
    bool m_lastState = false;
    bool m_stateKnown = false;
    LineReader m_readLines;
};
