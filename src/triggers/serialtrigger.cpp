/*
 * Watches a serial port and emits on and off signals, either from a modem-status line or from
 * received text. start() opens the port and, by kind, runs the poll timer into pollControlLines()
 * or connects incoming data to readCommands(). stop() undoes both and is called first by start(),
 * and also by the destructor and onPortError(), so each run begins with an empty line buffer and
 * an unknown contact state.
 */
#include "triggers/serialtrigger.h"

#include <QPointer>

namespace {

constexpr int kPollMs = 20;
constexpr int kMaxLineBytes = 4096;

// trigger/line: 0 CTS, 1 DSR, anything else DCD. The description follows the same rule, so
// it always names the line that is actually sensed.
QSerialPort::PinoutSignal sensedLine(int line)
{
    switch (line) {
    case 0:
        return QSerialPort::ClearToSendSignal;
    case 1:
        return QSerialPort::DataSetReadySignal;
    default:
        return QSerialPort::DataCarrierDetectSignal;
    }
}

QString lineName(int line)
{
    switch (sensedLine(line)) {
    case QSerialPort::ClearToSendSignal:
        return QStringLiteral("CTS");
    case QSerialPort::DataSetReadySignal:
        return QStringLiteral("DSR");
    default:
        return QStringLiteral("DCD");
    }
}

} // namespace

SerialTrigger::SerialTrigger(const TriggerConfig &config, QObject *parent, LineReader readLines)
    : TriggerSource(parent), m_config(config),
      m_kind(config.kind == TriggerKind::SerialText ? TriggerKind::SerialText
                                                    : TriggerKind::SerialContact),
      m_pollTimer(this), m_readLines(std::move(readLines))
{
    // An empty std::function throws when called, so the poll needs this default in place.
    if (!m_readLines)
        m_readLines = [](QSerialPort &port) { return port.pinoutSignals(); };
    m_pollTimer.setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &SerialTrigger::pollControlLines);
}

SerialTrigger::~SerialTrigger()
{
    stop();
}

bool SerialTrigger::start()
{
    stop();
    const QString name = m_config.serialPort;
    if (name.isEmpty()) {
        emit errorOccurred(tr("No serial port has been selected for triggering."));
        return false;
    }

    m_port = new QSerialPort(name, this);
    m_port->setBaudRate(m_config.baud, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        // Fetched before the delete, since the text comes from the port. A direct delete is fine
        // here: nothing is connected to the port yet and none of its signals is being handled.
        const QString reason = m_port->errorString();
        delete m_port;
        m_port = nullptr;
        emit errorOccurred(tr("Cannot open %1: %2").arg(name, reason));
        return false;
    }
    // A vanished device reports its read error in a busy loop with the port still open.
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialTrigger::onPortError);

    if (m_kind == TriggerKind::SerialText) {
        connect(m_port, &QSerialPort::readyRead, this, &SerialTrigger::readCommands);
    } else {
        // Powers the contact; a port without these lines refuses, which is harmless.
        m_port->setDataTerminalReady(true);
        m_port->setRequestToSend(true);
        // Nothing reads the data in this mode; drop it rather than let it pile up.
        QSerialPort *port = m_port;
        // Captures this run's port rather than reading m_port, which stop() sets to null. The
        // disconnect in stop() ends this connection too, because this is its context object.
        connect(port, &QSerialPort::readyRead, this, [port] { port->readAll(); });
        // With the state unknown the first poll reports whatever it finds, so a contact already
        // closed at start counts as on.
        m_stateKnown = false;
        m_pollTimer.start();
    }
    emit logMessage(tr("Trigger listening on %1").arg(describe()));
    return true;
}

void SerialTrigger::stop()
{
    m_pollTimer.stop();
    if (m_port) {
        // Cut before closing, so nothing the port emits while it closes reaches this object.
        m_port->disconnect(this);
        if (m_port->isOpen())
            m_port->close();
        // Not deleted at once: stop() may run inside a slot that the port's own signal called, as
        // in onPortError(), and the port must outlive that call.
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_lineBuffer.clear();
    m_stateKnown = false;
}

bool SerialTrigger::isRunning() const
{
    return m_port && m_port->isOpen();
}

void SerialTrigger::pollControlLines()
{
    if (!isRunning())
        return;
    bool state = m_readLines(*m_port).testFlag(sensedLine(m_config.line));
    if (m_config.invert)
        state = !state;
    if (m_stateKnown && state == m_lastState)
        return;
    // Stored before emitting, because a slot may call stop() or start(), and their reset of
    // m_stateKnown must not be overwritten afterwards.
    m_lastState = state;
    m_stateKnown = true;
    if (state)
        emit triggeredOn();
    else
        emit triggeredOff();
}

QStringList SerialTrigger::takeLines(QByteArray &buffer)
{
    QStringList lines;
    qsizetype from = 0;
    // Each pass cuts one line and moves from past its line feed. For "REC ON\r\nREC O" the feed is
    // at 7, trimming takes off the carriage return, "REC ON" is returned and "REC O" stays in the
    // buffer for the next read.
    for (qsizetype lf = buffer.indexOf('\n'); lf >= 0; lf = buffer.indexOf('\n', from)) {
        QString line = QString::fromLatin1(buffer.constData() + from, lf - from).trimmed();
        from = lf + 1;
        if (!line.isEmpty())
            lines.append(std::move(line));
    }
    buffer.remove(0, from);
    // Measures only the unfinished rest, after the complete lines are out: 4096 bytes are kept,
    // 4097 are dropped.
    if (buffer.size() > kMaxLineBytes)
        buffer.clear();
    return lines;
}

void SerialTrigger::readCommands()
{
    if (!m_port)
        return;
    m_lineBuffer.append(m_port->readAll());
    // Taken out of the buffer before any signal goes out, so a slot that restarts the trigger
    // leaves no half-used buffer behind.
    const QStringList lines = takeLines(m_lineBuffer);
    // Blanks typed around a command in the settings would otherwise never match a trimmed line.
    const QString onCommand = m_config.onCommand.trimmed();
    const QString offCommand = m_config.offCommand.trimmed();
    // Becomes null if a slot's actions get the port deleted, while the comparison with m_port
    // below catches a stop or restart whose old port still awaits deletion.
    const QPointer<QSerialPort> port = m_port;
    for (const QString &line : lines) {
        // Case is ignored, and on is tested first, so it wins if both commands are the same. A
        // blank command matches nothing, as takeLines() returns no blank lines.
        if (line.compare(onCommand, Qt::CaseInsensitive) == 0)
            emit triggeredOn();
        else if (line.compare(offCommand, Qt::CaseInsensitive) == 0)
            emit triggeredOff();
        // A slot may have stopped or restarted the trigger; the rest of this read is then gone.
        if (!port || m_port != port)
            return;
    }
}

QString SerialTrigger::describe() const
{
    if (m_kind == TriggerKind::SerialText)
        return tr("%1 (%2 baud, text)").arg(m_config.serialPort).arg(m_config.baud);
    return tr("%1 (%2%3)")
        .arg(m_config.serialPort, lineName(m_config.line),
             m_config.invert ? tr(", inverted") : QString());
}

void SerialTrigger::onPortError(QSerialPort::SerialPortError error)
{
    // Other errors, such as a refused control line, leave the trigger running.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // Read before stop(), which sets m_port to null.
    const QString reason = m_port ? m_port->errorString() : QString();
    // Stopped before the report, so a slot sees isRunning() false and may call start() again.
    stop();
    emit errorOccurred(tr("Lost the serial port %1: %2").arg(m_config.serialPort, reason));
}
