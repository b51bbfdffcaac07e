// The shipped program, started as a service starts it (no display, a private sound server),
// writes nothing on stderr but its own log lines (the debug output included, in the same line
// format): until it records, and again after it has
// ended by SIGTERM. With no trigger set it never opens a MIDI system, so even with the
// trigger debug output on there is not one line of it. With a MIDI trigger and no JACK server,
// what JACK and ALSA say goes to the debug category corvelle.triggers, and appears only when
// that is turned on.
//
// Every row is a program of its own with its own home, so all rows run at the same time.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "programfixture.h"
#include "pulsefixture.h"

namespace {

const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);
constexpr qint64 kStartMs = 20000;
constexpr qint64 kEndMs = 10000;

const QRegularExpression kOwnLine = programLogLine(QStringLiteral("(info|warning|error): .*"));
// A debug line of the trigger category, in the same line format.
const QRegularExpression kTriggerDebug =
    programLogLine(QStringLiteral("debug: corvelle\\.triggers: .*"));

struct Session
{
    QString name;
    bool midi = false;
    bool triggerDebug = false;
    QString root;
    std::unique_ptr<QProcess> process;
    enum class Stage { Starting, Ending, Done };
    Stage stage = Stage::Starting;
    QElapsedTimer ending;

    QByteArray whileRecording; // stderr as it was when the recording had started
    QByteArray atEnd;          // stderr once the program had ended
    qint64 endedMs = -1;       // -1: still running at the deadline
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QString failure;

    QString errLog() const { return root + QStringLiteral("/stderr.log"); }
};

// The lines of `text` that are neither the program's own log lines nor, where allowed, debug
// lines of the trigger category.
QStringList strangers(const QByteArray &text, bool debugAllowed)
{
    QStringList found;
    for (const QString &line : QString::fromLocal8Bit(text).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || kOwnLine.match(line).hasMatch())
            continue;
        if (debugAllowed && kTriggerDebug.match(line).hasMatch())
            continue;
        found << line;
    }
    return found;
}

QStringList triggerDebugLines(const QByteArray &text)
{
    return QString::fromLocal8Bit(text).split(QLatin1Char('\n')).filter(kTriggerDebug);
}

} // namespace

class QuietStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyOwnLines_data();
    void onlyOwnLines();

private:
    bool startProgram(Session &s);

    PulseFixture m_pulse;
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramRows<Session> m_sessions;
};

bool QuietStartTest::startProgram(Session &s)
{
    const ProgramHome home(s.root);
    home.writeSettings({
        {QStringLiteral("general/language"), QStringLiteral("en")},
        {QStringLiteral("format/codec"), QStringLiteral("wav")},
        {QStringLiteral("format/sampleRate"), 44100},
        {QStringLiteral("format/channels"), 1},
        {QStringLiteral("output/folder"), home.folder()},
        {QStringLiteral("output/splitMinutes"), 0},
        {QStringLiteral("updates/checkAtStartup"), false},
        {QStringLiteral("housekeeping/enabled"), false},
        // Automatic mode with every hour marked (the default schedule) records from the start.
        {QStringLiteral("state/auto"), true},
        {QStringLiteral("trigger/kind"), s.midi ? 3 : 0},
    });
    ProgramHome::Options options;
    options.outputFile = s.root + QStringLiteral("/stdout.log");
    options.errorFile = s.errLog();
    QProcessEnvironment &env = options.environment;
    // No JACK server of any test may answer, and none may be started for the program.
    env.insert(
        QStringLiteral("JACK_DEFAULT_SERVER"),
        QStringLiteral("corvelle-quietstart-%1-none").arg(QCoreApplication::applicationPid()));
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               s.triggerDebug ? QStringLiteral("corvelle.triggers.debug=true") : QString());
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QString());
    env.insert(QStringLiteral("XDG_STATE_HOME"), s.root + QStringLiteral("/state"));
    options.childSetup = restoreDefaultSignals;
    s.process = home.start(kProgram, m_pulse.environment(), options);
    return s.process->state() == QProcess::Running;
}

void QuietStartTest::initTestCase()
{
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    const auto add = [this](const QString &row, bool midi, bool triggerDebug) {
        const QString root = m_dir->filePath(QString::number(m_sessions.size()));
        Session &s = m_sessions.add(row);
        s.midi = midi;
        s.triggerDebug = triggerDebug;
        s.root = root;
    };
    add(QStringLiteral("no trigger"), false, false);
    add(QStringLiteral("no trigger, trigger debug on"), false, true);
    add(QStringLiteral("MIDI trigger, no JACK server"), true, false);
    add(QStringLiteral("MIDI trigger, no JACK server, trigger debug on"), true, true);
    for (auto &s : m_sessions)
        QVERIFY2(startProgram(*s), qPrintable(s->name));

    using Stage = Session::Stage;
    QElapsedTimer bound;
    bound.start();
    for (;;) {
        bool done = true;
        for (auto &s : m_sessions) {
            switch (s->stage) {
            case Stage::Starting: {
                const QByteArray log = readAll(s->errLog());
                if (s->process->state() != QProcess::Running) {
                    s->failure = QStringLiteral("ended (%1) before recording:\n")
                                     .arg(s->process->exitCode()) +
                                 QString::fromLocal8Bit(log);
                    s->stage = Stage::Done;
                } else if (log.contains(" info: Recording started")) {
                    s->whileRecording = log;
                    signalProgram(*s->process, SIGTERM);
                    s->ending.start();
                    s->stage = Stage::Ending;
                } else if (bound.hasExpired(kStartMs)) {
                    s->failure = QStringLiteral("did not record within %1 ms:\n").arg(kStartMs) +
                                 QString::fromLocal8Bit(log);
                    s->stage = Stage::Done;
                }
                break;
            }
            case Stage::Ending:
                if (s->process->state() == QProcess::NotRunning) {
                    s->endedMs = s->ending.elapsed();
                    s->exitStatus = s->process->exitStatus();
                    s->exitCode = s->process->exitCode();
                    s->atEnd = readAll(s->errLog());
                    s->stage = Stage::Done;
                } else if (s->ending.hasExpired(kEndMs)) {
                    s->failure = QStringLiteral("still running %1 ms after SIGTERM").arg(kEndMs);
                    s->stage = Stage::Done;
                }
                break;
            case Stage::Done:
                break;
            }
            done = done && s->stage == Stage::Done;
        }
        if (done)
            break;
        QTest::qWait(10);
    }
}

void QuietStartTest::cleanupTestCase()
{
    m_sessions.endAll();
    m_pulse.stop();
}

void QuietStartTest::onlyOwnLines_data()
{
    QTest::addColumn<QString>("row");
    for (const auto &s : m_sessions)
        QTest::newRow(qPrintable(s->name)) << s->name;
}

void QuietStartTest::onlyOwnLines()
{
    QFETCH(QString, row);
    const Session &s = m_sessions.row(row);
    QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
    QVERIFY2(s.exitStatus == QProcess::NormalExit && s.exitCode == 0,
             qPrintable(QStringLiteral("exit code %1, crashed: %2\n")
                            .arg(s.exitCode)
                            .arg(s.exitStatus == QProcess::CrashExit) +
                        QString::fromLocal8Bit(s.atEnd)));

    for (const QByteArray *text : {&s.whileRecording, &s.atEnd}) {
        const QStringList others = strangers(*text, s.triggerDebug);
        QVERIFY2(others.isEmpty(),
                 qPrintable(QStringLiteral("%1 not the program's own line(s) on stderr %2:\n")
                                .arg(others.size())
                                .arg(text == &s.atEnd ? QStringLiteral("at the end")
                                                      : QStringLiteral("while recording")) +
                            others.join(QLatin1Char('\n'))));
    }
    QVERIFY2(s.atEnd.contains(" info: Recording stopped (exit)"), s.atEnd.constData());

    const QStringList debug = triggerDebugLines(s.atEnd);
    if (!s.midi) {
        // Nothing of a MIDI system was even opened.
        QVERIFY2(debug.isEmpty(), qPrintable(debug.join(QLatin1Char('\n'))));
        return;
    }
    // The trigger was tried, and the operator hears why it does not listen.
    QVERIFY2(s.whileRecording.contains(" info: No MIDI input devices were found."),
             s.whileRecording.constData());
    if (s.triggerDebug) {
        const QStringList jack = debug.filter(QStringLiteral("debug: corvelle.triggers: JACK: "));
        QVERIFY2(!jack.filter(QStringLiteral("server is not running")).isEmpty(),
                 qPrintable(QString::fromLocal8Bit(s.atEnd)));
    } else {
        QVERIFY2(debug.isEmpty(), qPrintable(debug.join(QLatin1Char('\n'))));
    }
}

QTEST_GUILESS_MAIN(QuietStartTest)
#include "tst_quietstart.moc"
