// The shipped program's command line: help and version print and end at once, an unknown
// option or argument is refused with the help. None of them may start anything: the program
// runs with no display to open, no toolkit platform chosen and a temporary folder of its own,
// so a window would abort it and a lock would show there.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "buildconfig.h"

namespace {
const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);
} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void endsAtOnce_data();
    void endsAtOnce();
};

void CommandLineTest::endsAtOnce_data()
{
    QTest::addColumn<QStringList>("args");
    // Exit code and both streams are checked in every row. An empty "out" or "err" means that
    // stream must stay empty, not that it is ignored.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("Usage: corvelle [options]") << QString();
    // This text stands inside the help rather than at its start, which is why standard output is
    // searched and not just compared at its beginning.
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0
                        << QStringLiteral("--version") << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Corvelle %1\n").arg(buildconfig::kVersion)
                               << QString();
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--record-now")} << 2 << QString()
        << QStringLiteral("Unknown option 'record-now'.\n\nUsage: corvelle [options]");
    // A valid --help does not win over a later bad option: the exit code is 2 and nothing goes to
    // standard output.
    QTest::newRow("unknown after help")
        << QStringList{QStringLiteral("--help"), QStringLiteral("-x")} << 2 << QString()
        << QStringLiteral("Unknown option 'x'.");
    QTest::newRow("an argument") << QStringList{QStringLiteral("now")} << 2 << QString()
                                 << QStringLiteral("Unexpected argument: now");
}

void CommandLineTest::endsAtOnce()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Starts from the caller's environment so that things like the library search path still reach
    // the program; only what matters to the test is removed or redirected.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The folders are created up front and empty, so whatever the final check finds in them came
    // from the program.
    for (const char *d : {"tmp", "config", "data", "runtime"})
        QVERIFY(QDir().mkpath(home.filePath(QLatin1String(d))));
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));

    // Declared after home and so destroyed before it: if a check fails while the program runs,
    // QProcess kills it before its folders are removed.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(kProgram, args);
    // A program that goes on running instead of ending fails here after ten seconds, as does one
    // that could not be started.
    QVERIFY(program.waitForFinished(10000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // Comes before the exit code, which means something only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.startsWith(out) || stdOut.contains(out), qPrintable(stdOut));
    // Stricter than for standard output: the message must open the stream, so a warning printed
    // ahead of it fails the row.
    if (err.isEmpty())
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else
        QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
    // Nothing taken, nothing written.
    for (const char *d : {"tmp", "config", "data", "runtime"})
        QVERIFY2(QDir(home.filePath(QLatin1String(d)))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                     .isEmpty(),
                 d);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
