// Serial trigger against a real pty pair made by socat: text commands written into the far end,
// contact mode through the line-reading seam with the real 20 ms poll timer.
#include <QFile>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

#include "serialfixture.h"
#include "triggers/miditrigger.h"
#include "triggers/serialtrigger.h"
#include "triggers/triggerconfig.h"
#include "triggers/triggerfactory.h"
#include "triggers/triggersource.h"

namespace {

// The reports of a source in the order they came.
class Reports
{
public:
    // The lambdas run directly when the source emits, so events is up to date as soon as a report
    // has been made.
    explicit Reports(TriggerSource *source)
    {
        QObject::connect(source, &TriggerSource::triggeredOn,
                         [this] { events << QStringLiteral("on"); });
        QObject::connect(source, &TriggerSource::triggeredOff,
                         [this] { events << QStringLiteral("off"); });
    }
    QStringList events;
};

// Modem-status lines set by the test, and how often the trigger asked for them.
struct Lines
{
    QSerialPort::PinoutSignals state = QSerialPort::NoSignal;
    // Lets a test wait for a number of polls instead of a length of time, which holds on a slow
    // machine too.
    int reads = 0;
};

// The reader shares ownership of the lines, so they last as long as the trigger keeps the reader,
// and the test can change them between polls. The port it is given is ignored: the state comes
// from the test alone.
SerialTrigger::LineReader readerFor(const std::shared_ptr<Lines> &lines)
{
    return [lines](QSerialPort &) {
        ++lines->reads;
        return lines->state;
    };
}

} // namespace

// One pty pair serves the whole class, and each trigger is local to its test, so the near end is
// free again for the next one. Text tests write to the far end; contact tests open the same port
// but take their line states from readerFor().
class SerialTriggerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void factory_data();
    void factory();
    void describe_data();
    void describe();
    void portLabels_data();
    void portLabels();
    void portListing();

    void firstPollReportsOnce_data();
    void firstPollReportsOnce();
    void contactChanges();

    void textCommands_data();
    void textCommands();
    void lineLimit_data();
    void lineLimit();
    void restartReopensPort();
    void startFails_data();
    void startFails();
    void vanishedPortClosed();

private:
    // Writes and waits until the trigger has read something of it.
    bool writeAndWaitForRead(SerialTrigger &trigger, const QByteArray &bytes);
    // The test's configuration with that kind.
    TriggerConfig config(TriggerKind kind) const
    {
        // Works on a copy, so m_config keeps its own kind and one test can ask for several.
        TriggerConfig c = m_config;
        c.kind = kind;
        return c;
    }

    SerialFixture m_pty;
    TriggerConfig m_config; // the pty's near end, 9600 baud, CTS, REC ON / REC OFF
};

void SerialTriggerTest::initTestCase()
{
    QString error;
    QVERIFY2(m_pty.start(&error), qPrintable(error));
}

void SerialTriggerTest::init()
{
    m_config = TriggerConfig();
    m_config.serialPort = m_pty.nearPort();
    m_config.baud = 9600;
    m_config.line = 0;
    m_config.invert = false;
    m_config.onCommand = QStringLiteral("REC ON");
    m_config.offCommand = QStringLiteral("REC OFF");
}

bool SerialTriggerTest::writeAndWaitForRead(SerialTrigger &trigger, const QByteArray &bytes)
{
    // The port is a child of the trigger from start() on. Before a successful start there is none,
    // and the result is false.
    auto *port = trigger.findChild<QSerialPort *>();
    if (!port)
        return false;
    // Connected after the trigger's own slot, so the trigger has seen the bytes on return.
    QSignalSpy read(port, &QSerialPort::readyRead);
    // One readyRead may carry just part of the bytes, so callers go on to wait for the reports
    // they expect.
    return m_pty.write(bytes) && read.wait(5000);
}

void SerialTriggerTest::factory_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("serialKind");

    // The numbers are the stored form of the kind: 0 is off, 1 contact, 2 text and 3 MIDI. Any
    // serialKind for a row without a SerialTrigger is a filler that isn't compared.
    QTest::newRow("off") << 0 << QString() << 0;
    QTest::newRow("contact") << 1 << QStringLiteral("SerialTrigger") << 1;
    QTest::newRow("text") << 2 << QStringLiteral("SerialTrigger") << 2;
    QTest::newRow("midi") << 3 << QStringLiteral("MidiTrigger") << 0;
    // A number outside 0 to 3, as a damaged or foreign configuration might hold, makes no source,
    // the same as off.
    QTest::newRow("unknown 4") << 4 << QString() << 0;
    QTest::newRow("unknown -1") << -1 << QString() << 0;
}

void SerialTriggerTest::factory()
{
    QFETCH(int, kind);
    QFETCH(QString, className);
    QFETCH(int, serialKind);
    QObject owner;
    TriggerSource *source = triggerfactory::create(config(triggerKindFromInt(kind)), &owner);
    if (className.isEmpty()) {
        QVERIFY(!source);
        return;
    }
    QVERIFY(source);
    // The source belongs to the parent it was given, so owner deletes it at the end of the test
    // and nothing here has to.
    QCOMPARE(source->parent(), &owner);
    QCOMPARE(QString::fromLatin1(source->metaObject()->className()), className);
    // The factory builds but does not start; opening the port is left to the caller.
    QVERIFY(!source->isRunning());
    if (auto *serial = qobject_cast<SerialTrigger *>(source)) {
        QCOMPARE(int(serial->kind()), serialKind);
        // Built with the configuration it was given.
        QVERIFY2(serial->describe().startsWith(m_pty.nearPort() + QStringLiteral(" (")),
                 qPrintable(serial->describe()));
    }
}

void SerialTriggerTest::describe_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QString>("text");

    QTest::newRow("text") << 2 << "COM4" << 9600 << 0 << false << "COM4 (9600 baud, text)";
    QTest::newRow("text ignores line")
        << 2 << "COM1" << 115200 << 1 << true << "COM1 (115200 baud, text)";
    QTest::newRow("CTS") << 1 << "COM3" << 9600 << 0 << false << "COM3 (CTS)";
    QTest::newRow("DSR inverted") << 1 << "COM3" << 9600 << 1 << true << "COM3 (DSR, inverted)";
    QTest::newRow("DCD") << 1 << "COM2" << 9600 << 2 << false << "COM2 (DCD)";
    QTest::newRow("line 3 as DCD") << 1 << "COM2" << 9600 << 3 << false << "COM2 (DCD)";
    QTest::newRow("line -1 as DCD") << 1 << "COM2" << 9600 << -1 << false << "COM2 (DCD)";
}

void SerialTriggerTest::describe()
{
    QFETCH(int, kind);
    QFETCH(QString, port);
    QFETCH(int, baud);
    QFETCH(int, line);
    QFETCH(bool, invert);
    QFETCH(QString, text);
    m_config.serialPort = port;
    m_config.baud = baud;
    m_config.line = line;
    m_config.invert = invert;
    // Not started, so the COM names need not exist on this machine.
    SerialTrigger trigger{config(TriggerKind(kind))};
    QCOMPARE(trigger.describe(), text);
}

void SerialTriggerTest::portLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label");

    QTest::newRow("with description") << "COM3"
                                      << "USB Serial Port"
                                      << "COM3 - USB Serial Port";
    // Without a description the label is the bare name, with no dash left hanging after it.
    QTest::newRow("without description") << "ttyS0"
                                         << ""
                                         << "ttyS0";
}

void SerialTriggerTest::portLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, label);
    QCOMPARE(TriggerSource::serialPortLabel(name, description), label);
}

void SerialTriggerTest::portListing()
{
    // Only lists; nothing is opened (one of these is the machine's console).
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    const auto ports = TriggerSource::availableSerialPorts();
    QCOMPARE(ports.size(), infos.size());
    for (int i = 0; i < infos.size(); ++i) {
        // Compared position by position: the trigger's list keeps Qt's order and leaves no port
        // out.
        QCOMPARE(ports.at(i).first, infos.at(i).portName());
        QCOMPARE(ports.at(i).second,
                 TriggerSource::serialPortLabel(infos.at(i).portName(), infos.at(i).description()));
    }
    QVERIFY(TriggerSource::serialSupported());
}

void SerialTriggerTest::firstPollReportsOnce_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<int>("asserted");
    QTest::addColumn<QString>("first");

    // Kept as int because the data column is an int, which also lets a row combine two signals
    // with "|". The test turns the number back into PinoutSignals.
    const int cts = QSerialPort::ClearToSendSignal;
    const int dsr = QSerialPort::DataSetReadySignal;
    const int dcd = QSerialPort::DataCarrierDetectSignal;
    // A closed contact means an asserted line. Inverting swaps the meaning, so an asserted CTS
    // gives "off" and an idle one gives "on".
    QTest::newRow("CTS closed") << 0 << false << cts << "on";
    QTest::newRow("CTS closed, inverted") << 0 << true << cts << "off";
    QTest::newRow("CTS open, inverted") << 0 << true << 0 << "on";
    QTest::newRow("DSR closed") << 1 << false << dsr << "on";
    // Another line is asserted while the chosen one is idle, so a trigger that looked for any
    // signal at all would wrongly say "on".
    QTest::newRow("DSR open beside closed CTS") << 1 << false << cts << "off";
    QTest::newRow("DCD closed") << 2 << false << dcd << "on";
    QTest::newRow("line 3 senses DCD") << 3 << false << dcd << "on";
    QTest::newRow("line 3 ignores CTS and DSR") << 3 << false << (cts | dsr) << "off";
}

void SerialTriggerTest::firstPollReportsOnce()
{
    QFETCH(int, line);
    QFETCH(bool, invert);
    QFETCH(int, asserted);
    QFETCH(QString, first);
    m_config.line = line;
    m_config.invert = invert;
    auto lines = std::make_shared<Lines>();
    lines->state = QSerialPort::PinoutSignals(asserted);

    SerialTrigger trigger(config(TriggerKind::SerialContact), nullptr, readerFor(lines));
    Reports reports(&trigger);
    QVERIFY(trigger.start());
    auto *timer = trigger.findChild<QTimer *>(QStringLiteral("pollTimer"));
    QVERIFY(timer);
    // The interval is part of what is tested: it bounds how long a contact change can go
    // unnoticed.
    QCOMPARE(timer->interval(), 20);
    QVERIFY(timer->isActive());
    // The first poll reports the state it finds, "off" included, so the receiver learns where the
    // contact stands without waiting for a change.
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList{first}, 2000);
    // Further polls of an unchanged line report nothing.
    const int seen = lines->reads;
    // Five more polls, about 100 ms at 20 ms each, must go by before silence counts as proof that
    // an unchanged line isn't reported again.
    QTRY_VERIFY_WITH_TIMEOUT(lines->reads >= seen + 5, 3000);
    QCOMPARE(reports.events, QStringList{first});

    trigger.stop();
    // The timer outlives the stop, so the pointer found earlier is still valid here.
    QVERIFY(!timer->isActive());
    QVERIFY(!trigger.isRunning());
}

void SerialTriggerTest::contactChanges()
{
    auto lines = std::make_shared<Lines>();
    SerialTrigger trigger(config(TriggerKind::SerialContact), nullptr, readerFor(lines));
    Reports reports(&trigger);
    QSignalSpy log(&trigger, &TriggerSource::logMessage);
    QVERIFY(trigger.start());
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.at(0).at(0).toString(),
             QStringLiteral("Trigger listening on %1 (CTS)").arg(m_pty.nearPort()));

    // No line is asserted at the start, so the first report is "off".
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList{QStringLiteral("off")}, 2000);
    lines->state = QSerialPort::ClearToSendSignal;
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList({"off", "on"}), 2000);
    // One assignment drops CTS and raises DSR. The sensed line has opened, so the next report is
    // "off", whatever the other line does.
    lines->state = QSerialPort::DataSetReadySignal; // not the sensed line

    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList({"off", "on", "off"}), 2000);

    // A restart reports the current state once more.
    QVERIFY(trigger.start());
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList({"off", "on", "off", "off"}), 2000);
}

void SerialTriggerTest::textCommands_data()
{
    QTest::addColumn<QString>("onCommand");
    QTest::addColumn<QString>("offCommand");
    // Each chunk is written by itself and its arrival awaited. The lists in "after" are
    // cumulative: they hold all reports since the start, not just those of the latest chunk.
    QTest::addColumn<QList<QByteArray>>("chunks");
    // Reports after each chunk.
    QTest::addColumn<QList<QStringList>>("after");

    const QString on = QStringLiteral("REC ON");
    const QString off = QStringLiteral("REC OFF");
    QTest::newRow("lower case with CR LF")
        << on << off << QList<QByteArray>{"rec on\r\n"} << QList<QStringList>{{"on"}};
    QTest::newRow("blanks around the command")
        << on << off << QList<QByteArray>{"REC ON\n", "   REC OFF  \n"}
        << QList<QStringList>{{"on"}, {"on", "off"}};
    // The command arrives in three pieces. The first two must be held without a report, and the
    // line feed completes the line.
    QTest::newRow("nothing before the line feed")
        << on << off << QList<QByteArray>{"REC", " ON", "\n"} << QList<QStringList>{{}, {}, {"on"}};
    QTest::newRow("two lines in one read")
        << on << off << QList<QByteArray>{"REC ON\nREC OFF\n"} << QList<QStringList>{{"on", "off"}};
    // Empty lines are passed over, and a line must match as a whole: "REC ONX" begins with the
    // command but isn't one.
    QTest::newRow("other lines ignored")
        << on << off << QList<QByteArray>{"HELLO\n", "\n\r\n", "REC ONX\n", "REC OFF\n"}
        << QList<QStringList>{{}, {}, {}, {"off"}};
    // The configured commands are trimmed and compared without regard to case, just like the
    // received lines, so "Stop " matches "stop". Once replaced, "REC ON" means nothing.
    QTest::newRow("own commands, typed with a blank")
        << QStringLiteral("Start") << QStringLiteral("Stop ")
        << QList<QByteArray>{"START\n", "stop\n", "REC ON\n"}
        << QList<QStringList>{{"on"}, {"on", "off"}, {"on", "off"}};
}

void SerialTriggerTest::textCommands()
{
    QFETCH(QString, onCommand);
    QFETCH(QString, offCommand);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QStringList>, after);
    m_config.onCommand = onCommand;
    m_config.offCommand = offCommand;

    SerialTrigger trigger(config(TriggerKind::SerialText));
    Reports reports(&trigger);
    QVERIFY(trigger.start());
    QVERIFY(trigger.isRunning());
    for (int i = 0; i < chunks.size(); ++i) {
        // Waiting for the read first gives an empty expectation its meaning: the trigger has had
        // the bytes and still reported nothing.
        QVERIFY(writeAndWaitForRead(trigger, chunks.at(i)));
        QTRY_COMPARE_WITH_TIMEOUT(reports.events, after.at(i), 2000);
    }
    // A last known line proves that nothing else was reported on the way.
    QVERIFY(m_pty.write(onCommand.toLatin1() + "\n"));
    // For the row with the ignored lines this is "off" followed by "on". A late report from an
    // earlier chunk would stand between the two.
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, after.last() + QStringList{"on"}, 2000);
}

void SerialTriggerTest::lineLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("kept");

    // The limit applies to a line still waiting for its line feed: 4096 bytes may be held, and one
    // more throws the held text away.
    QTest::newRow("4096 bytes kept") << 4096 << true;
    QTest::newRow("4097 bytes discarded") << 4097 << false;
    QTest::newRow("5000 bytes discarded") << 5000 << false;
}

void SerialTriggerTest::lineLimit()
{
    QFETCH(int, size);
    QFETCH(bool, kept);
    SerialTrigger trigger(config(TriggerKind::SerialText));
    Reports reports(&trigger);
    QVERIFY(trigger.start());
    auto *port = trigger.findChild<QSerialPort *>();
    QVERIFY(port);
    QSignalSpy read(port, &QSerialPort::readyRead);

    // A command padded with blanks: kept whole it is still the command once a line feed comes.
    QByteArray blob = "REC ON";
    // For 4096 this is the 6 bytes of the command and 4090 blanks. Trimming removes the blanks, so
    // the line still matches if none of it was lost.
    blob.append(QByteArray(size - blob.size(), ' '));
    QVERIFY(m_pty.write(blob));
    if (kept) {
        // The bytes may come in several reads, so the count is awaited rather than checked once.
        QTRY_COMPARE_WITH_TIMEOUT(trigger.pendingBytes(), size, 5000);
    } else {
        // Nothing but a discard empties a buffer that has received bytes without a line feed.
        QTRY_VERIFY_WITH_TIMEOUT(read.count() > 0 && trigger.pendingBytes() == 0, 5000);
    }
    // The first line feed ends the padded command if it was kept, which gives "on". After a
    // discard at most blanks precede it, an empty line without a report. "REC OFF" shows in both
    // cases that the trigger still reads what follows.
    QVERIFY(m_pty.write("\nREC OFF\n"));
    const QStringList expected = kept ? QStringList({"on", "off"}) : QStringList{"off"};
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, expected, 5000);
    QCOMPARE(trigger.pendingBytes(), 0);
}

void SerialTriggerTest::restartReopensPort()
{
    SerialTrigger trigger(config(TriggerKind::SerialText));
    Reports reports(&trigger);
    QSignalSpy log(&trigger, &TriggerSource::logMessage);
    QVERIFY(trigger.start());
    // A QPointer turns null when the port is deleted, so the old port can be watched after the
    // restart without a dangling pointer.
    QPointer<QSerialPort> first = trigger.findChild<QSerialPort *>();
    QVERIFY(first);
    QVERIFY(first->isOpen());

    QVERIFY(trigger.start());
    QVERIFY(trigger.isRunning());
    QVERIFY(first.isNull() || !first->isOpen());
    QSerialPort *open = nullptr;
    // The old port may still be a child, closed and waiting for deletion, so the open one is
    // searched for among all children. A second open port fails the check inside the loop.
    for (QSerialPort *port : trigger.findChildren<QSerialPort *>()) {
        if (port->isOpen()) {
            QVERIFY(!open);
            open = port;
        }
    }
    QVERIFY(open);
    QVERIFY(open != first.data());
    const QString line =
        QStringLiteral("Trigger listening on %1 (9600 baud, text)").arg(m_pty.nearPort());
    // Each start writes its own line to the log, the restart included.
    QCOMPARE(log.count(), 2);
    QCOMPARE(log.at(1).at(0).toString(), line);

    QVERIFY(m_pty.write("REC ON\n"));
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList{"on"}, 2000);
    // The old port is released with the event loop.
    QTRY_VERIFY(first.isNull());
}

void SerialTriggerTest::startFails_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("no port") << QString() << "No serial port has been selected for triggering.";
    // "@dir@" stands for the temporary folder, whose path isn't known until the test runs. An
    // expected text ending in ": " is a beginning, after which the port's own reason must follow;
    // any other is compared whole.
    QTest::newRow("missing port") << "@dir@/ttyMissing"
                                  << "Cannot open @dir@/ttyMissing: ";
    QTest::newRow("not a serial port") << "@dir@/plain"
                                       << "Cannot open @dir@/plain: ";
}

void SerialTriggerTest::startFails()
{
    QFETCH(QString, port);
    QFETCH(QString, prefix);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An ordinary file that exists but is no terminal, so the path is found and the attempt to use
    // it as a serial port is what fails.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    port.replace(QStringLiteral("@dir@"), dir.path());
    prefix.replace(QStringLiteral("@dir@"), dir.path());
    m_config.serialPort = port;

    auto lines = std::make_shared<Lines>();
    // Contact mode is used because it has the poll timer, which must stay idle after a failed
    // start.
    SerialTrigger trigger(config(TriggerKind::SerialContact), nullptr, readerFor(lines));
    QSignalSpy errors(&trigger, &TriggerSource::errorOccurred);
    QSignalSpy log(&trigger, &TriggerSource::logMessage);
    QVERIFY(!trigger.start());
    QVERIFY(!trigger.isRunning());
    QCOMPARE(errors.count(), 1);
    const QString text = errors.at(0).at(0).toString();
    QVERIFY2(text.startsWith(prefix), qPrintable(text));
    if (prefix.endsWith(QLatin1String(": ")))
        QVERIFY2(text.size() > prefix.size(), "the port's reason is missing");
    else
        QCOMPARE(text, prefix);
    QVERIFY(log.isEmpty());
    // A failed start leaves no port object behind, not even a closed one.
    QVERIFY(trigger.findChildren<QSerialPort *>().isEmpty());
    // The timer is found even though the start failed, so it isn't created by a successful start;
    // it just must not be running.
    QVERIFY(!trigger.findChild<QTimer *>(QStringLiteral("pollTimer"))->isActive());
    QCOMPARE(lines->reads, 0);
}

void SerialTriggerTest::vanishedPortClosed()
{
    // A pair of its own, because this test takes it down and the shared one is still needed by the
    // other tests.
    SerialFixture pty;
    QString error;
    QVERIFY2(pty.start(&error), qPrintable(error));
    m_config.serialPort = pty.nearPort();
    SerialTrigger trigger(config(TriggerKind::SerialText));
    QSignalSpy errors(&trigger, &TriggerSource::errorOccurred);
    QVERIFY(trigger.start());
    pty.stop();
    // Left open, the port would report its read error in a busy loop.
    QTRY_VERIFY_WITH_TIMEOUT(!trigger.isRunning(), 5000);
    // Exactly one error: the first read error closes the port, so the same loss isn't reported
    // again and again.
    QCOMPARE(errors.count(), 1);
    const QString text = errors.at(0).at(0).toString();
    QVERIFY2(text.startsWith(QStringLiteral("Lost the serial port %1: ").arg(pty.nearPort())),
             qPrintable(text));
    // The closed port may still be a child, waiting for the event loop to delete it, so one is
    // allowed here but not two.
    QVERIFY(trigger.findChildren<QSerialPort *>().size() <= 1);
}

// No display is needed, but the event loop is: the poll timer, readyRead and the deferred deletion
// of ports depend on it.
QTEST_GUILESS_MAIN(SerialTriggerTest)
#include "tst_serialtrigger.moc"
