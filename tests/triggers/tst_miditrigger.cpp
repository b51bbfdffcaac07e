// MIDI trigger against a private JACK server: JACK MIDI output ports of the test send notes and
// controllers to the trigger's input; handleMessage is also driven directly from another thread.
// What the MIDI libraries print is caught on this process's stderr.
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <RtMidi.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/logcategories.h"
#include "jackfixture.h"
#include "triggers/miditrigger.h"
#include "triggers/triggerconfig.h"
#include "triggers/triggercontroller.h"
#include "triggers/triggerfactory.h"
#include "triggers/triggersource.h"

namespace {

// Names the MIDI system for the trigger and for availableInputs, so these tests reach the
// fixture's JACK server whatever else the machine offers. Tests that go through triggerfactory or
// TriggerController leave the choice to the trigger instead.
const QString kJack = QStringLiteral("jack");

// The reports of a source in the order they came, and whether all came on the GUI thread.
class Reports
{
public:
    // The connections have no context object, so each lambda runs directly in the thread that
    // emits the signal, and that is what lets add() judge the thread. They end with the source,
    // not with this object, so a source must not report once its Reports is gone.
    explicit Reports(TriggerSource *source)
    {
        QObject::connect(source, &TriggerSource::triggeredOn,
                         [this] { add(QStringLiteral("on")); });
        QObject::connect(source, &TriggerSource::triggeredOff,
                         [this] { add(QStringLiteral("off")); });
    }
    QStringList events;
    bool onGuiThread = true;

private:
    void add(const QString &event)
    {
        events << event;
        // Sticky: one report from another thread leaves it false for good, so a single check at
        // the end of a test covers the whole run.
        onGuiThread =
            onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

// Hands the messages to handleMessage from a thread of its own, as a driver would.
void deliverFromThread(MidiTrigger &trigger,
                       const std::vector<std::vector<unsigned char>> &messages)
{
    std::thread driver([&] {
        // Each message needs at least three bytes. at() throws on a shorter one, and an exception
        // leaving a std::thread ends the process.
        for (const auto &m : messages)
            trigger.handleMessage(m.at(0), m.at(1), m.at(2));
    });
    // After the join every handleMessage call has returned, so the captured references were valid
    // throughout. The reports are still queued for the GUI thread at this point and arrive when
    // its event loop runs.
    driver.join();
}

// While it lives: the trigger debug output is on and collected, and what is written to this
// process's stderr goes to a file of its own instead.
class LibraryText
{
public:
    // The target list is set before the filter and the handler, so the first line that arrives
    // already has a place to go. If the temporary file can't be opened, m_savedStderr stays -1 and
    // stderr is left as it was.
    LibraryText()
    {
        s_lines = &m_debug;
        QLoggingCategory::setFilterRules(QStringLiteral("corvelle.triggers.debug=true"));
        s_previous = qInstallMessageHandler(&LibraryText::collect);
        if (m_file.open()) {
            // Text buffered before this point belongs to the real stderr. Without the flush it
            // would come out after dup2 and land in the file.
            std::fflush(stderr);
            m_savedStderr = ::dup(STDERR_FILENO);
            ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~LibraryText() { finish(); }

    // What reached stderr; ends the redirection.
    QByteArray stderrText()
    {
        // Finishing first pushes buffered text into the file. The redirected descriptor shares its
        // position with m_file, so that position is at the end after the writes, and the seek is
        // needed to read anything.
        finish();
        m_file.seek(0);
        return m_file.readAll();
    }
    // The debug lines of the trigger category.
    const QStringList &debug() const { return m_debug; }

private:
    // Called from stderrText() and again from the destructor. Each half checks its own state and
    // resets it, so the second call changes nothing. m_debug is kept and can still be read
    // afterwards.
    void finish()
    {
        if (m_savedStderr >= 0) {
            // std::cerr and stderr must be empty before the descriptor is switched back, or
            // library text still in a buffer would escape to the real stderr and be missing from
            // the file.
            std::cerr.flush();
            std::fflush(stderr);
            ::dup2(m_savedStderr, STDERR_FILENO);
            ::close(m_savedStderr);
            m_savedStderr = -1;
        }
        if (s_lines == &m_debug) {
            qInstallMessageHandler(s_previous);
            QLoggingCategory::setFilterRules(QString());
            s_lines = nullptr;
        }
    }

    // Any thread: libjack reports from its own too.
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Takes debug lines of the trigger category alone. Its warnings, and the messages of other
        // categories, go on to the previous handler. The names are compared as text, not as
        // pointers.
        if (type == QtDebugMsg && qstrcmp(context.category, lcTriggers().categoryName()) == 0) {
            // Two threads may log at the same moment, and appending to one QStringList from both
            // without the lock would corrupt it.
            const std::lock_guard<std::mutex> lock(s_mutex);
            if (s_lines)
                s_lines->append(text);
            return;
        }
        s_previous(type, context, text);
    }

    QTemporaryFile m_file;
    int m_savedStderr = -1;
    QStringList m_debug;
    // A Qt message handler is a plain function without user data, so collect() finds its list and
    // the earlier handler through statics. That allows one LibraryText at a time: a second would
    // take over both from the first.
    static inline QStringList *s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::mutex s_mutex;
};

// A JACK MIDI output port of the test ("client:notes").
struct OutPort
{
    std::unique_ptr<RtMidiOut> out;
    QString name;
    int index = -1; // among the trigger's inputs
};

} // namespace

// One server and two output ports serve all tests, while triggers are local to a test and so are
// gone before cleanupTestCase. A test that sends over JACK starts its trigger, calls
// waitUntilLinked() and then sends; the others call handleMessage through deliverFromThread() and
// need no link.
class MidiTriggerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void describe_data();
    void describe();
    void messages_data();
    void messages();
    void notesAndControllersOverJack();
    void noReportAfterStop();
    void noReportOverJackAfterStop();
    void deviceIndexClamped_data();
    void deviceIndexClamped();
    void noMidiSystem_data();
    void noMidiSystem();
    void automaticChoiceFindsJack();
    void openedOnlyWhenNeeded_data();
    void openedOnlyWhenNeeded();

private:
    bool send(OutPort &port, std::vector<unsigned char> message);
    bool waitUntilLinked(OutPort &port, Reports &reports);

    JackFixture m_jack;
    TriggerConfig m_config; // MIDI, the first port, number 60 on any channel
    OutPort m_first;
    OutPort m_second;
};

void MidiTriggerTest::initTestCase()
{
    QString error;
    QVERIFY2(m_jack.start(&error), qPrintable(error));
    // RtMidi reports a failure by throwing. Caught here, it ends the run with the library's own
    // text instead of an uncaught exception.
    try {
        m_first.out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "ci_keys");
        m_first.out->openVirtualPort("notes");
        m_second.out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "ci_desk");
        m_second.out->openVirtualPort("notes");
    } catch (const RtMidiError &e) {
        QFAIL(e.what());
    }
    m_first.name = QStringLiteral("ci_keys:notes");
    m_second.name = QStringLiteral("ci_desk:notes");
    // An output port of the test is an input to the trigger. The ports must exist before this
    // call, and on the private server they are the two that can be listed.
    const auto inputs = MidiTrigger::availableInputs(kJack);
    QCOMPARE(inputs.size(), 2);
    // The order in which JACK lists the ports is not assumed. Each is found by its full name, and
    // an index still at -1 afterwards means that the port was not listed.
    for (const auto &input : inputs) {
        if (input.second == m_first.name)
            m_first.index = input.first;
        else if (input.second == m_second.name)
            m_second.index = input.first;
    }
    QVERIFY(m_first.index >= 0 && m_second.index >= 0);
}

void MidiTriggerTest::cleanupTestCase()
{
    // Every trigger (input) is gone by now; outputs next, then the server.
    for (OutPort *port : {&m_first, &m_second}) {
        // The pointer is empty when initTestCase gave up before making this port.
        if (port->out)
            port->out->closePort();
        port->out.reset();
    }
    m_jack.stop();
}

// Runs before each test function and each data row, so a test may change m_config freely. Channel
// 0 stands for any channel, and with an empty device name the index selects the port.
void MidiTriggerTest::init()
{
    m_config = TriggerConfig();
    m_config.kind = TriggerKind::Midi;
    m_config.midiDevice = m_first.index;
    m_config.midiDeviceName.clear();
    m_config.midiChannel = 0;
    m_config.midiNumber = 60;
}

void MidiTriggerTest::cleanup()
{
    // The server's side of a failure is only in its log.
    if (QTest::currentTestFailed())
        qWarning("JACK server %s, its log so far:\n%s",
                 m_jack.isRunning() ? "running" : "not running", qPrintable(m_jack.log()));
}

bool MidiTriggerTest::send(OutPort &port, std::vector<unsigned char> message)
{
    // The exception becomes false, so a failed send shows up in the caller's QVERIFY, at the line
    // that sent the message.
    try {
        port.out->sendMessage(&message);
    } catch (const RtMidiError &) {
        return false;
    }
    return true;
}

// JACK puts a new connection into its graph at a later cycle, and what is sent before then is
// lost: a note off (number 60) goes out until the trigger reports one, one at a time, so none is
// still on its way when the reports are cleared. A message not there within a cycle or two is
// dropped, never late by seconds.
bool MidiTriggerTest::waitUntilLinked(OutPort &port, Reports &reports)
{
    // Gives up after 15 tries of up to 2 seconds each, about half a minute. The probe is a note
    // off for number 60 on channel 1, so the trigger's filters must let that through, as the
    // configuration from init() does.
    for (int attempt = 0; attempt < 15; ++attempt) {
        if (!send(port, {0x80, 60, 0}))
            return false;
        if (QTest::qWaitFor([&] { return !reports.events.isEmpty(); }, 2000)) {
            reports.events.clear();
            return true;
        }
    }
    return false;
}

void MidiTriggerTest::describe_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("text");

    // An empty device name is described as "MIDI input" and channel 0 as "any channel".
    QTest::newRow("no name, any channel") << "" << 60 << 0 << "MIDI input, number 60, any channel";
    QTest::newRow("named, channel 10")
        << "USB Keyboard" << 61 << 10 << "MIDI USB Keyboard, number 61, channel 10";
}

void MidiTriggerTest::describe()
{
    QFETCH(QString, device);
    QFETCH(int, number);
    QFETCH(int, channel);
    QFETCH(QString, text);
    m_config.midiDeviceName = device;
    m_config.midiNumber = number;
    m_config.midiChannel = channel;
    // "USB Keyboard" is no port of this server, yet the trigger starts: the index from init()
    // still leads to a real port, while the text shows the stored name.
    MidiTrigger trigger(m_config, nullptr, kJack);
    QCOMPARE(trigger.describe(), text);

    QSignalSpy log(&trigger, &TriggerSource::logMessage);
    QVERIFY(trigger.start());
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("Trigger listening on ") + text);
}

void MidiTriggerTest::messages_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::addColumn<QString>("report"); // empty: ignored

    // The low four bits of a status byte hold the channel counted from 0, so 0x99 is a note on for
    // channel 10. Configured channels count from 1.
    QTest::newRow("note on, channel 10") << 0 << 60 << 0x99 << 60 << 100 << "on";
    QTest::newRow("note on, velocity 0") << 0 << 60 << 0x99 << 60 << 0 << "off";
    QTest::newRow("note off") << 0 << 60 << 0x89 << 60 << 64 << "off";
    QTest::newRow("note 61") << 0 << 60 << 0x90 << 61 << 100 << "";
    // A controller acts as a switch with its threshold at 64: 64 to 127 is on, 0 to 63 is off.
    // This row and the next stand on either side of that edge.
    QTest::newRow("CC value 64") << 0 << 60 << 0xB0 << 60 << 64 << "on";
    QTest::newRow("CC value 63") << 0 << 60 << 0xB0 << 60 << 63 << "off";
    QTest::newRow("CC value 127") << 0 << 60 << 0xB0 << 60 << 127 << "on";
    QTest::newRow("CC 61") << 0 << 60 << 0xB0 << 61 << 127 << "";
    // From here to the song position row the first data byte is 60, the configured number, so
    // nothing but the kind of message can cause the rejection.
    QTest::newRow("pitch bend") << 0 << 60 << 0xE0 << 60 << 64 << "";
    QTest::newRow("program change") << 0 << 60 << 0xC0 << 60 << 0 << "";
    QTest::newRow("poly aftertouch") << 0 << 60 << 0xA0 << 60 << 100 << "";
    QTest::newRow("channel aftertouch") << 0 << 60 << 0xD0 << 60 << 100 << "";
    QTest::newRow("system exclusive start") << 0 << 60 << 0xF0 << 60 << 100 << "";
    QTest::newRow("song position") << 0 << 60 << 0xF2 << 60 << 100 << "";
    // Status 0x90 is channel 1 and 0x91 is channel 2, so a filter for channel 2 drops this row and
    // passes the next. An off-by-one in the conversion would swap the two results.
    QTest::newRow("channel 2 only, note on channel 1") << 2 << 60 << 0x90 << 60 << 100 << "";
    QTest::newRow("channel 2 only, note on channel 2") << 2 << 60 << 0x91 << 60 << 100 << "on";
    QTest::newRow("channel 16 only, CC on channel 16") << 16 << 60 << 0xBF << 60 << 64 << "on";
    // The top number and the lowest velocity that still means on; the last row takes number 0.
    // Neither end of the range may be treated as unset.
    QTest::newRow("number 127") << 0 << 127 << 0x90 << 127 << 1 << "on";
    QTest::newRow("number 0, note off") << 0 << 0 << 0x80 << 0 << 0 << "off";
}

void MidiTriggerTest::messages()
{
    QFETCH(int, channel);
    QFETCH(int, number);
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(QString, report);
    m_config.midiChannel = channel;
    m_config.midiNumber = number;
    MidiTrigger trigger(m_config, nullptr, kJack);
    Reports reports(&trigger);
    QVERIFY(trigger.start()); // copies the filters

    // A note off that passes the filters follows, so a wrong report cannot hide behind it.
    const unsigned char sentinelStatus = 0x80 | (channel > 0 ? channel - 1 : 0);
    // The closing note off is built for the filter in use: channel 16 gives 0x80 | 15 = 0x8F, and
    // channel 0 (any) gives 0x80. Both messages come from the same thread, so its report arrives
    // last.
    deliverFromThread(trigger, {{(unsigned char)status, (unsigned char)data1, (unsigned char)data2},
                                {sentinelStatus, (unsigned char)number, 0}});
    // An ignored message leaves just the closing "off", a note on gives "on", "off", and a note
    // off gives "off", "off".
    QStringList expected;
    if (!report.isEmpty())
        expected << report;
    expected << QStringLiteral("off");
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, expected, 2000);
    // The messages came in on another thread, so this shows that the trigger moved its reports
    // over to the GUI thread.
    QVERIFY(reports.onGuiThread);
}

void MidiTriggerTest::notesAndControllersOverJack()
{
    MidiTrigger trigger(m_config, nullptr, kJack);
    Reports reports(&trigger);
    QVERIFY(trigger.start());
    QVERIFY(trigger.isRunning());
    QVERIFY(waitUntilLinked(m_first, reports));
    QVERIFY(send(m_first, {0x99, 60, 100}));
    QVERIFY(send(m_first, {0x99, 60, 100})); // a repeat is reported too
    QVERIFY(send(m_first, {0x99, 61, 100}));
    QVERIFY(send(m_first, {0x99, 60, 0}));
    QVERIFY(send(m_first, {0xB0, 60, 64}));
    QVERIFY(send(m_first, {0xB0, 60, 63}));
    QVERIFY(send(m_first, {0xB3, 60, 127}));
    QVERIFY(send(m_first, {0x80, 60, 0}));
    // Another device's messages do not reach this input.
    QVERIFY(send(m_second, {0x90, 60, 100}));
    // In order of sending: two note ons, nothing for number 61, off for velocity 0, on and off for
    // controller values 64 and 63, on for the controller on channel 4, and off for the note off.
    // The note from the second port would be an eighth entry.
    const QStringList expected{"on", "on", "off", "on", "off", "on", "off"};
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, expected, 5000);
    QVERIFY(reports.onGuiThread);
    trigger.stop();
    QVERIFY(!trigger.isRunning());
}

void MidiTriggerTest::noReportAfterStop()
{
    MidiTrigger trigger(m_config, nullptr, kJack);
    Reports reports(&trigger);
    QVERIFY(trigger.start());
    deliverFromThread(trigger, {{0x90, 60, 100}});
    // Queued before the stop, delivered after it: dropped.
    trigger.stop();
    // Forces delivery of whatever is queued. Without it the list would be empty simply because
    // nothing had been delivered yet, and the check would prove nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(reports.events.isEmpty());

    // Started again, the same message comes through.
    QVERIFY(trigger.start());
    // Exactly one "on" is expected, so the restart must not bring back the report dropped by the
    // stop either.
    deliverFromThread(trigger, {{0x90, 60, 100}});
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList{"on"}, 2000);
}

void MidiTriggerTest::noReportOverJackAfterStop()
{
    MidiTrigger stopped(m_config, nullptr, kJack);
    Reports stoppedReports(&stopped);
    QVERIFY(stopped.start());
    stopped.stop();
    stopped.stop(); // harmless twice

    // The second trigger listens to the same port as a witness: once it has reported the note, the
    // message has passed through JACK, and silence from the stopped trigger means something.
    MidiTrigger listening(m_config, nullptr, kJack);
    Reports listeningReports(&listening);
    QVERIFY(listening.start());
    QVERIFY(waitUntilLinked(m_first, listeningReports));
    QVERIFY(send(m_first, {0x90, 60, 100}));
    QTRY_COMPARE_WITH_TIMEOUT(listeningReports.events, QStringList{"on"}, 5000);
    QCoreApplication::processEvents();
    QVERIFY(stoppedReports.events.isEmpty());
}

void MidiTriggerTest::deviceIndexClamped_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("opened");

    // The server has two inputs, 0 and 1, so 99 is brought down to 1 and -1 up to 0.
    QTest::newRow("beyond the last") << 99 << 1;
    QTest::newRow("negative") << -1 << 0;
}

void MidiTriggerTest::deviceIndexClamped()
{
    QFETCH(int, stored);
    QFETCH(int, opened);
    m_config.midiDevice = stored;
    // A stored name that matches no input, so the choice falls to the index alone.
    m_config.midiDeviceName = QStringLiteral("(no MIDI inputs found)");
    MidiTrigger trigger(m_config, nullptr, kJack);
    Reports reports(&trigger);
    QVERIFY(trigger.start());
    // Which of the two ports has this index depends on JACK's order, so it is looked up from what
    // initTestCase found.
    OutPort &expected = m_first.index == opened ? m_first : m_second;
    OutPort &other = m_first.index == opened ? m_second : m_first;
    QVERIFY(waitUntilLinked(expected, reports));
    // The note on goes to the port that should not be connected and would show up as an extra
    // "on". The note off to the right port then gives the one report expected.
    QVERIFY(send(other, {0x90, 60, 100}));
    QVERIFY(send(expected, {0x80, 60, 0}));
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList{"off"}, 5000);
}

void MidiTriggerTest::noMidiSystem_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("serverGone");
    // What the library's complaint starts with in the debug output; empty: nothing is opened.
    QTest::addColumn<QString>("said");

    QTest::newRow("JACK without a server") << kJack << true << QStringLiteral("JACK: ");
    QTest::newRow("unknown system") << QStringLiteral("nosuch") << false << QString();
    QTest::newRow("ALSA without a sequencer")
        << QStringLiteral("alsa") << false << QStringLiteral("ALSA: ");
}

void MidiTriggerTest::noMidiSystem()
{
    QFETCH(QString, api);
    QFETCH(bool, serverGone);
    if (api == QLatin1String("alsa")) {
        try {
            // The constructor throws when there is no sequencer, and that is the situation this
            // row needs. On a machine that has one, the row is skipped.
            RtMidiIn probe(RtMidi::LINUX_ALSA);
            QSKIP("this machine has an ALSA sequencer");
        } catch (const RtMidiError &) {
        }
    }
    QFETCH(QString, said);
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    // libjack takes the name of its server from this variable. With "-gone" added it names one
    // that isn't running, while the fixture's server stays up for later tests.
    if (serverGone)
        qputenv("JACK_DEFAULT_SERVER", server + "-gone");
    auto text = std::make_unique<LibraryText>();
    MidiTrigger trigger(m_config, nullptr, api);
    QSignalSpy errors(&trigger, &TriggerSource::errorOccurred);
    const bool started = trigger.start();
    const auto inputs = MidiTrigger::availableInputs(api);
    const QByteArray printed = text->stderrText();
    const QStringList debug = text->debug();
    // The redirection is ended and the server name put back before the first check. A failing
    // check returns from the function at once, and would otherwise leave the changed name behind
    // for the tests that follow.
    text.reset();
    qputenv("JACK_DEFAULT_SERVER", server);

    // The library's complaints are for the developer, not on stderr.
    QVERIFY2(printed.isEmpty(), printed.constData());
    if (said.isEmpty())
        QVERIFY2(debug.isEmpty(), qPrintable(debug.join(QLatin1Char('\n'))));
    else
        QVERIFY2(!debug.filter(QRegularExpression(QStringLiteral("^") + said)).isEmpty(),
                 qPrintable(debug.join(QLatin1Char('\n'))));
    QVERIFY(!started);
    QVERIFY(!trigger.isRunning());
    // The failed start() gives one error signal, and listing the inputs adds none to it.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("No MIDI input devices were found."));
    QVERIFY(inputs.isEmpty());
    trigger.stop();
}

void MidiTriggerTest::automaticChoiceFindsJack()
{
    try {
        RtMidiIn probe(RtMidi::LINUX_ALSA);
        QSKIP("this machine has an ALSA sequencer, which comes first");
    } catch (const RtMidiError &) {
    }
    // ALSA throws here; the next compiled system is taken.
    QVERIFY(TriggerSource::midiSupported());
    const auto inputs = TriggerSource::availableMidiInputs();
    QCOMPARE(inputs.size(), 2);
    QVERIFY(inputs.contains(qMakePair(m_first.index, m_first.name)));

    // Made without a parent, so the unique_ptr is the sole owner. The configuration has no field
    // for the system name, which leaves the automatic choice to find JACK.
    std::unique_ptr<TriggerSource> source(triggerfactory::create(m_config, nullptr));
    QVERIFY(qobject_cast<MidiTrigger *>(source.get()));
    Reports reports(source.get());
    QVERIFY(source->start());
    QVERIFY(waitUntilLinked(m_first, reports));
    QVERIFY(send(m_first, {0x90, 60, 1}));
    QTRY_COMPARE_WITH_TIMEOUT(reports.events, QStringList{"on"}, 5000);
}

void MidiTriggerTest::openedOnlyWhenNeeded_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("controller"); // the program's controller, which starts the source
    QTest::addColumn<bool>("opened");

    QTest::newRow("controller, no trigger") << int(TriggerKind::Off) << true << false;
    QTest::newRow("controller, serial contact") << int(TriggerKind::SerialContact) << true << false;
    QTest::newRow("controller, serial text") << int(TriggerKind::SerialText) << true << false;
    QTest::newRow("MIDI source, not started") << int(TriggerKind::Midi) << false << false;
    QTest::newRow("controller, MIDI") << int(TriggerKind::Midi) << true << true;
}

void MidiTriggerTest::openedOnlyWhenNeeded()
{
    QFETCH(int, kind);
    QFETCH(bool, controller);
    QFETCH(bool, opened);
    m_config.kind = triggerKindFromInt(kind);
    // The serial rows let the controller start a source. A path that doesn't exist makes that
    // start fail without touching a device of the machine.
    m_config.serialPort = QStringLiteral("/nonexistent/ttyCorvelle");

    // Must exist before anything is built, because the controller starts its source while it is
    // being constructed and the line searched for below is written then.
    LibraryText text;
    if (controller) {
        const TriggerController built(nullptr, m_config);
    } else {
        const std::unique_ptr<TriggerSource> built(triggerfactory::create(m_config, nullptr));
        // The factory returns null for Off and an object for the other kinds. Building the MIDI
        // source must not open the MIDI system; start() does that.
        QCOMPARE(built != nullptr, kind != int(TriggerKind::Off));
    }
    // Opening is recognised by this debug line, so rewording it in the trigger would make the row
    // that expects an opening fail and the others pass without testing anything.
    const QStringList opens = text.debug().filter(QStringLiteral("Opening the MIDI system"));
    QCOMPARE(!opens.isEmpty(), opened);
}

// Runs with a QCoreApplication: queued reports need an event loop, but no display is required.
QTEST_GUILESS_MAIN(MidiTriggerTest)
#include "tst_miditrigger.moc"
