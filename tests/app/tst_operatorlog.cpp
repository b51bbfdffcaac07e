// The operator's log on disk: the line format the program's stderr has always had, lines in
// order and whole (also from several threads), rotation by size, a restart that continues the
// file, folders and files that cannot be written, and, with a helper process, lines that
// survive an abort or a SIGKILL and the same lines on stderr. The debug categories are quiet
// unless Qt's logging rules ask for them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

#include "app/operatorlog.h"
#include "files.h"

using Level = OperatorLog::Level;

namespace {

// Anchored at the start only, so it matches a whole line whatever its text, and a piece of a line
// torn off its beginning does not match. The tests that can't know the exact time or the exact
// order of lines check against this instead of a full expected string.
const QRegularExpression
    kLineFormat(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                               "[+-]\\d\\d:\\d\\d (info|warning|error): "));

// The piece after the last newline is dropped only when it is empty: "a\nb\n" gives a, b, and a
// tail with no newline, as in "a\nb", still counts as a line. Empty input gives an empty list, and
// a blank line in the middle is kept, so it shows up in the comparisons.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// UTC rather than local time, so the expected offset is +00:00 whatever time zone the machine
// running the tests is set to.
QDateTime utcAt(int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 19), QTime(hour, minute, second, ms), Qt::UTC);
}

// Options for a log in a folder of the test's own, its echo collected in *echo.
OperatorLog::Options optionsFor(const QString &folder, QByteArray *echo)
{
    OperatorLog::Options o;
    o.folder = folder;
    // The lambda keeps the bare pointer, so the byte array has to outlive the log; the tests
    // declare it before the log. It appends without a lock of its own, which means
    // linesWholeFromThreads() relies on the log calling it for one line at a time.
    o.echoTo = [echo](const QByteArray &line) { echo->append(line); };
    return o;
}

// A text that makes its whole line (37 bytes of time stamp and "info: ", the newline) this long.
QString textForLine(int number, int lineBytes)
{
    const QString head = QStringLiteral("n%1 ").arg(number);
    return head + QString(qMax(0, lineBytes - 38 - int(head.size())), QLatin1Char('x'));
}

QString helperPath()
{
    // The build has to define the macro as a string literal, because QStringLiteral takes nothing
    // else.
    return QStringLiteral(CORVELLE_OPERATORLOG_HELPER);
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The tests make a temporary folder of their own on each run, so no log file carries over
// from one row to the next.
class OperatorLogTest : public QObject
{
    Q_OBJECT

private slots:
    void lineFormat_data();
    void lineFormat();
    void linesInOrder();
    void linesWholeFromThreads();
    void rotation_data();
    void rotation();
    void failedRotationKeepsLines();
    void reopenAppends_data();
    void reopenAppends();
    void unwritable_data();
    void unwritable();
    void fullDisk();
    void defaultFolder();
    void survivesCrash_data();
    void survivesCrash();
    void debugCategories_data();
    void debugCategories();
};

void OperatorLogTest::lineFormat_data()
{
    QTest::addColumn<QDateTime>("time");
    // The level travels as an int and is cast back in lineFormat(), so the enum needs no
    // registration with Qt's meta-type system.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("info, UTC") << utcAt(5, 32, 46, 978) << int(Level::Info)
                               << QStringLiteral("Recording started")
                               << QStringLiteral(
                                      "2026-12-19 05:32:46.978 +00:00 info: Recording started\n");
    // A newline inside the text would split one entry into two lines, the second without a time
    // stamp; it has to come out as a space.
    QTest::newRow("warning, newline in text")
        << utcAt(0, 0) << int(Level::Warning) << QStringLiteral("Input silent\nsince 00:00")
        << QStringLiteral("2026-12-19 00:00:00.000 +00:00 warning: Input silent since 00:00\n");
    // Newlines are replaced one for one, not trimmed: the leading one gives the second space after
    // "error:", and the two trailing ones give the two spaces before the line's own newline.
    QTest::newRow("error, newlines at the ends")
        << utcAt(23, 59, 59, 999) << int(Level::Error) << QStringLiteral("\nDisk full\n\n")
        << QStringLiteral("2026-12-19 23:59:59.999 +00:00 error:  Disk full  \n");
    // The hour repeated when clocks go back: only the offset tells the two apart.
    QTest::newRow("summer time, repeated hour")
        << QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::OffsetFromUTC, (7200))
        << int(Level::Info) << QStringLiteral("first 02:30")
        << QStringLiteral("2026-10-25 02:30:00.000 +02:00 info: first 02:30\n");
    QTest::newRow("winter time, repeated hour")
        << QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::OffsetFromUTC, (3600))
        << int(Level::Info) << QStringLiteral("second 02:30")
        << QStringLiteral("2026-10-25 02:30:00.000 +01:00 info: second 02:30\n");
    // The offset is -(10800 + 1800) = -12600 seconds, to be printed as -03:30: the sign applies to
    // the whole, and the minutes stay positive. The 30 milliseconds must be padded to .030.
    QTest::newRow("offset west, half hour")
        << QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7, 30), Qt::OffsetFromUTC,
                     (-(3 * 3600 + 30 * 60)))
        << int(Level::Error) << QStringLiteral("Stream lost")
        << QStringLiteral("2026-01-02 09:05:07.030 -03:30 error: Stream lost\n");
    QTest::newRow("not ASCII") << utcAt(12, 0) << int(Level::Warning)
                               << QStringLiteral("Störung – Кодировщик")
                               << QStringLiteral("2026-12-19 12:00:00.000 +00:00 warning: "
                                                 "Störung – Кодировщик\n");
}

void OperatorLogTest::lineFormat()
{
    QFETCH(QDateTime, time);
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(OperatorLog::formatLine(time, Level(level), text), expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray echo;
    OperatorLog log(optionsFor(dir.path(), &echo));
    QVERIFY2(log.isOpen(), qPrintable(log.errorString()));
    log.write(time, Level(level), text);
    // The file is read while the log is still open, so write() must have handed the line over by
    // the time it returns; a line held back until the log closes would fail here.
    QCOMPARE(QString::fromUtf8(readAll(log.filePath())), expected);
    // The file is decoded as UTF-8 but the echo as the locale's 8-bit encoding, the one a terminal
    // expects. The row that is not ASCII therefore needs a locale that can express its letters.
    QCOMPARE(QString::fromLocal8Bit(echo), expected);
}

void OperatorLogTest::linesInOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray echo;
    QStringList expected;
    {
        OperatorLog log(optionsFor(dir.path(), &echo));
        for (int i = 0; i < 60; ++i) {
            // Steps of 1001 ms move the seconds and the milliseconds together, so the last line, i
            // = 59, is stamped 06:00:59.059 and no two lines share a time.
            const QDateTime t = utcAt(6, 0).addMSecs(i * 1001);
            const Level level = Level(i % 3);
            const QString text = QStringLiteral("event %1").arg(i);
            log.write(t, level, text);
            expected << OperatorLog::formatLine(t, level, text).chopped(1);
        }
    }
    QCOMPARE(linesOf(readAll(dir.filePath(QStringLiteral("corvelle.log")))), expected);
    QCOMPARE(linesOf(echo), expected);
}

void OperatorLogTest::linesWholeFromThreads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray echo;
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    {
        OperatorLog::Options o = optionsFor(dir.path(), &echo);
        // The lines are 42 to 44 bytes long, about 52 kB in all, which fills some 14 files of this
        // size. That is far below the 100 kept, so no line may be lost to rotation and the count
        // further down can be exact.
        o.maxBytes = 4000; // rotations while the threads write
        o.filesKept = 100;
        OperatorLog log(o);
        QList<QThread *> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads << QThread::create([&log, t] {
                for (int i = 0; i < kLines; ++i)
                    log.write(utcAt(1, 0), Level::Info, QStringLiteral("t%1 %2").arg(t).arg(i));
            });
            threads.constLast()->start();
        }
        for (QThread *thread : threads) {
            // The threads hold a reference to the log, so they have to end before the block closes
            // and destroys it. A QThread must not be deleted while it still runs.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
    }
    QStringList fromFiles;
    // A higher number is an older file, so reading from .99 down to the unnumbered one puts the
    // lines back in the order they were written.
    for (int i = 99; i >= 0; --i) {
        const QString name =
            i == 0 ? QStringLiteral("corvelle.log") : QStringLiteral("corvelle.log.%1").arg(i);
        fromFiles << linesOf(readAll(dir.filePath(name)));
    }
    // Compared as a sequence, not as a set: a line's place in the file and in the echo must agree
    // even when several threads write at once.
    QCOMPARE(fromFiles, linesOf(echo));
    QCOMPARE(fromFiles.size(), kThreads * kLines);
    // Whole lines, each thread's in its own order.
    QList<int> next(kThreads, 0);
    // One digit is enough for the thread as long as kThreads is at most 10.
    const QRegularExpression tail(QStringLiteral(" info: t(\\d) (\\d+)$"));
    for (const QString &line : std::as_const(fromFiles)) {
        const auto m = tail.match(line);
        QVERIFY2(m.hasMatch() && line.contains(kLineFormat), qPrintable(line));
        const int t = m.captured(1).toInt();
        // Each thread counts up from 0, so a gap, a repeat or a swap within one thread fails at
        // the first line concerned. How the threads interleave is left open.
        QCOMPARE(m.captured(2).toInt(), next[t]);
        ++next[t];
    }
}

void OperatorLogTest::rotation_data()
{
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("filesKept");
    QTest::addColumn<QList<int>>("lineBytes");

    // Parentheses, not braces: 40 lines of 50 bytes each, where braces would mean two lines of 40
    // and 50. Four lines fill a file, so ten files' worth is written and the last 20 lines remain.
    QTest::newRow("five kept") << qint64(200) << 5 << QList<int>(40, 50);
    // Files filled to the byte: a line that reaches the limit exactly still goes in.
    QTest::newRow("exact fit") << qint64(180) << 3 << QList<int>(20, 60);
    // With a single file kept there are no numbered copies, and each rotation gives up what was
    // there. Two lines of 70 fit in 200 bytes, so of the 11 lines just the last is left.
    QTest::newRow("one kept") << qint64(200) << 1 << QList<int>(11, 70);
    // The lines fall into files of 60+120+45, 299, 300, 301, 50+90, 200+70 and 110+48 bytes. The
    // last four are kept, so the oldest file left is the one holding the single line of 301 bytes,
    // one over the limit.
    QTest::newRow("lines of all sizes")
        << qint64(300) << 4 << QList<int>{60, 120, 45, 299, 300, 301, 50, 90, 200, 70, 110, 48};
    QTest::newRow("long lines") << qint64(100) << 5 << QList<int>{60, 250, 70, 400, 45, 45};
    // A line over the limit that meets an empty log has to go straight in; rotating first would
    // leave an empty numbered copy, which rotation() rejects. The files are then 500, 50+50 and 60
    // bytes.
    QTest::newRow("long line first") << qint64(100) << 3 << QList<int>{500, 50, 50, 60};
    QTest::newRow("long line, few lines") << qint64(100) << 3 << QList<int>{500, 50};
    // The four lengths add up to exactly 1000, the limit itself, so everything stays in one file.
    QTest::newRow("under the limit") << qint64(1000) << 5 << QList<int>{100, 200, 300, 400};
}

void OperatorLogTest::rotation()
{
    QFETCH(qint64, maxBytes);
    QFETCH(int, filesKept);
    QFETCH(QList<int>, lineBytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray echo;
    QStringList written;
    {
        OperatorLog::Options o = optionsFor(dir.path(), &echo);
        o.maxBytes = maxBytes;
        o.filesKept = filesKept;
        OperatorLog log(o);
        for (int i = 0; i < lineBytes.size(); ++i) {
            const QString text = textForLine(i, lineBytes[i]);
            log.write(utcAt(3, 0), Level::Info, text);
            const QString line = OperatorLog::formatLine(utcAt(3, 0), Level::Info, text);
            // Guards textForLine() itself: the sizes worked out in the table hold only if each
            // line has exactly the length asked for.
            QCOMPARE(line.toUtf8().size(), lineBytes[i]);
            written << line.chopped(1);
        }
        QVERIFY2(log.isOpen() && log.errorString().isEmpty(), qPrintable(log.errorString()));
    }

    // The current file and numbered copies, none missing in between and none too many.
    QStringList names = QDir(dir.path()).entryList(QDir::Files);
    // Plain text order puts corvelle.log first and then .1, .2 and so on. That equals number order
    // while the numbers have one digit, so a row may keep at most 10 files.
    std::sort(names.begin(), names.end());
    QVERIFY(!names.isEmpty() && names.size() <= filesKept);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(names[i], i == 0 ? QStringLiteral("corvelle.log")
                                  : QStringLiteral("corvelle.log.%1").arg(i));

    // Oldest first; together a run of the last lines written, each file whole lines.
    QList<QByteArray> files;
    QStringList oldestFirst;
    for (int i = names.size() - 1; i >= 0; --i) {
        files << readAll(dir.filePath(names[i]));
        oldestFirst << names[i];
    }
    QStringList kept;
    for (int f = 0; f < files.size(); ++f) {
        const QByteArray &bytes = files[f];
        QVERIFY2(!bytes.isEmpty() && bytes.endsWith('\n'), qPrintable(oldestFirst[f]));
        const QStringList lines = linesOf(bytes);
        // Past the limit only with a single line, longer than the limit itself.
        QVERIFY2(
            bytes.size() <= maxBytes || lines.size() == 1,
            qPrintable(QStringLiteral("%1 bytes in %2 lines").arg(bytes.size()).arg(lines.size())));
        // Rotated only when the next line would not have fitted.
        if (f + 1 < files.size()) {
            // The next file's first line is the one that caused the rotation. Its newline was cut
            // off by linesOf(), hence the + 1. In the first row this is 200 + 50 > 200.
            const qint64 nextLine = linesOf(files[f + 1]).constFirst().toUtf8().size() + 1;
            QVERIFY2(bytes.size() + nextLine > maxBytes,
                     qPrintable(QStringLiteral("%1 + %2 bytes").arg(bytes.size()).arg(nextLine)));
        }
        kept << lines;
    }
    // What is left must be the tail of what was written, with no hole at the point where one file
    // follows another.
    QCOMPARE(kept, written.mid(written.size() - kept.size()));
    // Lines are given up only for the number of files kept.
    if (kept.size() < written.size())
        QCOMPARE(names.size(), filesKept);
    QCOMPARE(linesOf(echo), written);
}

void OperatorLogTest::failedRotationKeepsLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The oldest copy cannot be removed while a folder of that name holds something.
    const QString blocker = dir.filePath(QStringLiteral("corvelle.log.2"));
    QVERIFY(QDir().mkpath(blocker + QStringLiteral("/inside")));
    QByteArray echo;
    OperatorLog::Options o = optionsFor(dir.path(), &echo);
    o.maxBytes = 200;
    // Three files are corvelle.log, .1 and .2, so the blocked name is the one that has to be freed
    // before anything can move up.
    o.filesKept = 3;
    OperatorLog log(o);
    QStringList written;
    // Four lines fill the 200 bytes and the fifth asks for the rotation, which fails. The log then
    // has to go on in the same file past its limit, so all six lines are found there and no .1
    // exists.
    for (int i = 0; i < 6; ++i) { // 300 bytes: one rotation due
        log.write(utcAt(4, 0), Level::Info, textForLine(i, 50));
        written << OperatorLog::formatLine(utcAt(4, 0), Level::Info, textForLine(i, 50)).chopped(1);
    }
    QVERIFY(log.isOpen());
    QVERIFY2(log.errorString().contains(QDir::toNativeSeparators(log.filePath())),
             qPrintable(log.errorString()));
    QCOMPARE(linesOf(readAll(log.filePath())), written);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("corvelle.log.1"))));

    // Tried again a file's worth of lines later, not with every line.
    QVERIFY(QDir(blocker).removeRecursively());
    for (int i = 6; i < 8; ++i) { // up to 400 bytes: the retry is due past 400
        log.write(utcAt(4, 0), Level::Info, textForLine(i, 50));
        written << OperatorLog::formatLine(utcAt(4, 0), Level::Info, textForLine(i, 50)).chopped(1);
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("corvelle.log.1"))));
    for (int i = 8; i < 12; ++i) {
        log.write(utcAt(4, 0), Level::Info, textForLine(i, 50));
        written << OperatorLog::formatLine(utcAt(4, 0), Level::Info, textForLine(i, 50)).chopped(1);
    }
    QVERIFY2(log.errorString().isEmpty(), qPrintable(log.errorString()));
    QCOMPARE(linesOf(readAll(dir.filePath(QStringLiteral("corvelle.log.1")))) +
                 linesOf(readAll(log.filePath())),
             written);
}

void OperatorLogTest::reopenAppends_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("linesBefore");
    QTest::addColumn<bool>("viaReopen");

    const QString a = OperatorLog::formatLine(utcAt(7, 0), Level::Info, QStringLiteral("a"));
    QTest::newRow("whole lines") << a.toUtf8() << QStringList{a.chopped(1)} << false;
    QTest::newRow("whole lines, reopen()") << a.toUtf8() << QStringList{a.chopped(1)} << true;
    // A line cut short by a crash or a full disk: the next one starts on a line of its own.
    QTest::newRow("cut short") << a.toUtf8() + "2026-12-19 07:00"
                               << QStringList{a.chopped(1), QStringLiteral("2026-12-19 07:00")}
                               << false;
}

void OperatorLogTest::reopenAppends()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, linesBefore);
    QFETCH(bool, viaReopen);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("corvelle.log"));
    QByteArray echo;
    OperatorLog::Options o = optionsFor(dir.path(), &echo);
    o.maxBytes = 200;
    // In this branch the log is already open when other bytes are appended behind its back. After
    // reopen() its next line must follow them, not overwrite them.
    if (viaReopen) {
        OperatorLog log(o);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(before);
        file.close();
        QVERIFY(log.reopen());
        log.write(utcAt(8, 0), Level::Warning, QStringLiteral("b"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        OperatorLog log(o);
        log.write(utcAt(8, 0), Level::Warning, QStringLiteral("b"));
    }
    const QString b =
        OperatorLog::formatLine(utcAt(8, 0), Level::Warning, QStringLiteral("b")).chopped(1);
    QCOMPARE(linesOf(readAll(path)), linesBefore + QStringList{b});

    // The size found on opening counts towards the limit.
    {
        OperatorLog log(o);
        // The file holds 39 + 42 = 81 bytes, or 98 in the cut-short row, and 150 more pass the
        // limit of 200, so the old lines move to .1. A log that counted from zero on opening would
        // find room and not rotate.
        log.write(utcAt(8, 1), Level::Info, textForLine(1, 150));
    }
    QCOMPARE(linesOf(readAll(path + QStringLiteral(".1"))), linesBefore + QStringList{b});
    QCOMPARE(linesOf(readAll(path)).size(), 1);
}

void OperatorLogTest::unwritable_data()
{
    QTest::addColumn<QString>("folder");    // relative to the test's folder
    QTest::addColumn<QString>("mentioned"); // what errorString() names
    QTest::addColumn<QString>("setUp");     // "file": folder's parent is a file; "dir": the
                                            // log's own name is taken by a folder
    QTest::newRow("folder under a file")
        << QStringLiteral("plain/logs") << QStringLiteral("plain/logs") << QStringLiteral("file");
    QTest::newRow("log name taken by a folder")
        << QStringLiteral("logs") << QStringLiteral("logs/corvelle.log") << QStringLiteral("dir");
}

void OperatorLogTest::unwritable()
{
    QFETCH(QString, folder);
    QFETCH(QString, mentioned);
    QFETCH(QString, setUp);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (setUp == QLatin1String("file")) {
        // Opening is enough to create the file, and no folder can be made beneath it. Like the
        // folder in the other branch, this blocks root too, which permission bits would not.
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(dir.filePath(folder + QStringLiteral("/corvelle.log/inside"))));
    }
    QByteArray echo;
    OperatorLog log(optionsFor(dir.filePath(folder), &echo));
    QVERIFY(!log.isOpen());
    QVERIFY2(log.errorString().contains(QDir::toNativeSeparators(dir.filePath(mentioned))),
             qPrintable(log.errorString()));
    log.write(utcAt(9, 0), Level::Error, QStringLiteral("still seen"));
    // The whole echo is compared, so the line must appear once and with nothing beside it, such as
    // a message about the file.
    QCOMPARE(echo, OperatorLog::formatLine(utcAt(9, 0), Level::Error, QStringLiteral("still seen"))
                       .toLocal8Bit());
    QVERIFY(!log.reopen());
    QVERIFY(!log.errorString().isEmpty());
}

void OperatorLogTest::fullDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A device that refuses every byte with "no space left", as a full disk does.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("corvelle.log"))));
    QByteArray echo;
    OperatorLog log(optionsFor(dir.path(), &echo));
    // Opening /dev/full succeeds and only writing to it fails, so the error can't be known until
    // the first line is written.
    QVERIFY2(log.isOpen(), qPrintable(log.errorString()));
    QVERIFY(log.errorString().isEmpty());
    log.write(utcAt(10, 0), Level::Info, QStringLiteral("one"));
    log.write(utcAt(10, 0), Level::Info, QStringLiteral("two"));
    // A failed write must not close the log: space may be freed later, and the lines after that
    // should reach the file.
    QVERIFY(log.isOpen());
    QVERIFY2(log.errorString().contains(QDir::toNativeSeparators(log.filePath())),
             qPrintable(log.errorString()));
    QCOMPARE(linesOf(echo).size(), 2);
}

void OperatorLogTest::defaultFolder()
{
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(home));

    // The environment is changed between calls in one process, so defaultFolder() has to read it
    // anew each time; a value remembered from the first call would fail the comparisons below.
    qunsetenv("XDG_STATE_HOME");
    const QString inHome = OperatorLog::defaultFolder();
    qputenv("XDG_STATE_HOME", "relative/state"); // not absolute: not taken
    const QString relativeIgnored = OperatorLog::defaultFolder();
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const QString fromVariable = OperatorLog::defaultFolder();
    QString madeFolder;
    QFileDevice::Permissions rights;
    OperatorLog::Options defaults;
    {
        // XDG_STATE_HOME still points into the temporary folder here, so the log with default
        // options is made there and not in the user's real state folder.
        OperatorLog log;
        madeFolder = log.folder();
        rights = QFileInfo(madeFolder).permissions();
        QCOMPARE(log.filePath(), madeFolder + QStringLiteral("/corvelle.log"));
        QVERIFY2(log.isOpen(), qPrintable(log.errorString()));
    }
    // Put back before the comparisons that follow, because a failing QCOMPARE returns from the
    // function at once and would leave the changed variables to the later tests.
    qputenv("HOME", savedHome);
    if (savedState.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", savedState);

    QCOMPARE(inHome, home + QStringLiteral("/.local/state/Penmarrow/Corvelle"));
    QCOMPARE(relativeIgnored, inHome);
    QCOMPARE(fromVariable, dir.filePath(QStringLiteral("state/Penmarrow/Corvelle")));
    QCOMPARE(madeFolder, fromVariable);
    // Masked to group and others, because the owner's rights are not the point: nobody but the
    // owner may read the log or list its folder.
    QCOMPARE(rights & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    QCOMPARE(defaults.fileName, QStringLiteral("corvelle.log"));
    QCOMPARE(defaults.maxBytes, qint64(2 * 1024 * 1024));
    QCOMPARE(defaults.filesKept, 5);
    QVERIFY(defaults.echo);
}

void OperatorLogTest::survivesCrash_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("abort()") << QStringLiteral("abort");
    QTest::newRow("SIGKILL") << QStringLiteral("wait");
}

void OperatorLogTest::survivesCrash()
{
    QFETCH(QString, end);
    constexpr int kLines = 200;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Neither part of this path exists yet, so the helper's log has to create both levels.
    const QString folder = dir.filePath(QStringLiteral("state/logs"));
    QProcess helper;
    helper.start(helperPath(), {QStringLiteral("write"), folder, QString::number(kLines), end});
    QVERIFY2(helper.waitForStarted(), qPrintable(helper.errorString()));
    if (end == QLatin1String("wait")) {
        QElapsedTimer waited;
        waited.start();
        // Waits in slices of 100 ms for a complete line, and gives up after 20 seconds or as soon
        // as the helper ends. Killing it before it reports "logged" could cut off lines it had not
        // yet written.
        while (!helper.canReadLine() && helper.state() == QProcess::Running &&
               waited.elapsed() < 20000)
            helper.waitForReadyRead(100);
        QCOMPARE(helper.readLine(), QByteArray("logged\n"));
        // SIGKILL can't be caught, so no handler or destructor gets to flush anything: what is in
        // the file was already out of the process.
        QCOMPARE(::kill(pid_t(helper.processId()), SIGKILL), 0);
    }
    QVERIFY(helper.waitForFinished(20000));
    // CrashExit means ended by a signal, which holds for both rows. It shows that the helper did
    // not leave by a normal exit that could have flushed the lines.
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

    const QStringList inFile = linesOf(readAll(folder + QStringLiteral("/corvelle.log")));
    QCOMPARE(inFile.size(), kLines);
    for (int i = 0; i < kLines; ++i) {
        // The helper counts from 1. The colon belongs to the match, so the text has to be exactly
        // "line N" and nothing may stand between it and the level.
        QVERIFY2(inFile[i].contains(kLineFormat) &&
                     inFile[i].endsWith(QStringLiteral(": line %1").arg(i + 1)),
                 qPrintable(inFile[i]));
    }
    // Only the log's lines: a sanitizer build may add a report of its own.
    QStringList onStderr = linesOf(helper.readAllStandardError());
    onStderr.erase(std::remove_if(onStderr.begin(), onStderr.end(),
                                  [](const QString &l) { return !l.contains(kLineFormat); }),
                   onStderr.end());
    QCOMPARE(onStderr, inFile);
}

void OperatorLogTest::debugCategories_data()
{
    QTest::addColumn<QString>("rules"); // empty: QT_LOGGING_RULES unset
    QTest::addColumn<QString>("expected");
    // One line for each category in the order the helper prints them, 0 for quiet and 1 for
    // enabled. The string holds no other 0, which lets the next row turn every category on with a
    // plain replace.
    const QString off = QStringLiteral("corvelle.capture=0\ncorvelle.recording=0\n"
                                       "corvelle.archive=0\ncorvelle.stream=0\ncorvelle.net=0\n"
                                       "corvelle.triggers=0\n");
    QTest::newRow("no rules") << QString() << off;
    QTest::newRow("all corvelle debug") << QStringLiteral("corvelle.*.debug=true")
                                        << QString(off).replace(QLatin1Char('0'), QLatin1Char('1'));
    QTest::newRow("capture only") << QStringLiteral("corvelle.capture.debug=true")
                                  << QString(off).replace(QStringLiteral("capture=0"),
                                                          QStringLiteral("capture=1"));
}

void OperatorLogTest::debugCategories()
{
    QFETCH(QString, rules);
    QFETCH(QString, expected);

    QTemporaryDir config;
    QVERIFY(config.isValid());
    // Starts from the real environment, since the helper may need the rest of it to run, and then
    // takes out what could change Qt's logging.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_LOGGING_RULES", "QT_LOGGING_CONF", "QT_MESSAGE_PATTERN"})
        env.remove(QString::fromLatin1(name));
    // No qtlogging.ini of the user's or the system's, and the messages on stderr, not in a
    // journal.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.path());
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(helperPath(), {QStringLiteral("debug")});
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(helper.readAllStandardOutput()), expected);
    const QByteArray err = helper.readAllStandardError();
    // Compares two yes-or-no answers: the probe message must reach stderr exactly when the row
    // expects capture to be on, so the reported state and the real output can't disagree.
    // startsWith() works because capture is the first category listed.
    QCOMPARE(err.contains("corvelle.capture: capture debug probe"),
             expected.startsWith(QLatin1String("corvelle.capture=1")));
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(OperatorLogTest)
#include "tst_operatorlog.moc"
