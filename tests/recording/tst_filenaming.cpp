// Recording names from the template, free names beside files already there, and the split
// times the recorder takes from here: plain functions, no sound server, no encoder.
#include "recording/filenaming.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs a slot that has a _data partner once per row and pairs the two by name alone, so
// both must be renamed together. Times, serials and taken names are fixed by the tests, so no
// result depends on the clock.
class FileNamingTest : public QObject
{
    Q_OBJECT

private slots:
    void expandTemplate_data();
    void expandTemplate();
    void uniqueFreeName_data();
    void uniqueFreeName();
    void uniqueFreeNameOnDisk();
    void splitTimesAreTheSplitPlans();
};

// The values of a row follow the order of the addColumn calls. Serial 1 is just a filler in the
// rows whose template has no serial token.
void FileNamingTest::expandTemplate_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<int>("serial");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");
    const QDateTime t(QDate(2024, 1, 31), QTime(23, 59, 59));
    // Month, day, hour, minute and second all differ and have one digit, so a swapped field or a
    // lost leading zero shows. The other time cannot tell minutes from seconds, as both are 59.
    const QDateTime early(QDate(2024, 3, 4), QTime(5, 6, 7));
    QTest::newRow("default") << QStringLiteral("%y%m%d-%hh%mm%ss") << 1 << t
                             << QStringLiteral("20240131-235959");
    QTest::newRow("two digits each") << QStringLiteral("%y-%m-%d %hh.%mm.%ss") << 1 << early
                                     << QStringLiteral("2024-03-04 05.06.07");
    QTest::newRow("empty is default") << QString() << 1 << t << QStringLiteral("20240131-235959");
    QTest::newRow("blank is default")
        << QStringLiteral(" \t ") << 1 << t << QStringLiteral("20240131-235959");
    QTest::newRow("trimmed") << QStringLiteral("  %hh  ") << 1 << t << QStringLiteral("23");
    QTest::newRow("inner spaces kept")
        << QStringLiteral("a  %d") << 1 << t << QStringLiteral("a  31");
    // The nine characters between the ten letters are removed, not replaced by a filler.
    QTest::newRow("dropped characters")
        << QStringLiteral("a/b:c\\d*e?f\"g<h>i|j") << 1 << t << QStringLiteral("abcdefghij");
    // The default is chosen after the cleaning, not only for a blank template: "::" is not blank,
    // but nothing of it survives.
    QTest::newRow("nothing left is default")
        << QStringLiteral("::") << 1 << t << QStringLiteral("20240131-235959");
    QTest::newRow("only dots is default")
        << QStringLiteral(" ./.. ") << 1 << t << QStringLiteral("20240131-235959");
    QTest::newRow("leading dots and spaces dropped")
        << QStringLiteral(". .%hh") << 1 << t << QStringLiteral("23");
    // The dot leads only once the slash is gone, so the leading dots have to be stripped after the
    // forbidden characters. In the other order ".x" would remain, a hidden file on Unix.
    QTest::newRow("dot after a dropped slash")
        << QStringLiteral("/.x") << 1 << t << QStringLiteral("x");
    QTest::newRow("climbing out is not hidden")
        << QStringLiteral("../../x/%y...") << 1 << t << QStringLiteral("x2024...");
    QTest::newRow("inner and trailing dots kept")
        << QStringLiteral("a.b.") << 1 << t << QStringLiteral("a.b.");
    // The longer token must win: month 01, then minute 07. Replacing %m first would give "0101m".
    QTest::newRow("minutes before month")
        << QStringLiteral("%m%mm") << 1 << QDateTime(QDate(2024, 1, 5), QTime(10, 7))
        << QStringLiteral("0107");
    QTest::newRow("seconds before serial")
        << QStringLiteral("%ssn") << 42 << t << QStringLiteral("59n");
    // %hh takes the first two letters and leaves the third as text, while a single %h is no token
    // and stays as written.
    QTest::newRow("hours before a lone h")
        << QStringLiteral("%hhh%h") << 1 << t << QStringLiteral("23h%h");
    QTest::newRow("serial padded")
        << QStringLiteral("%sn-%y") << 7 << t << QStringLiteral("0007-2024");
    // Four digits are a minimum width, not a limit: 7 becomes 0007, but 12345 is not cut.
    QTest::newRow("serial wide") << QStringLiteral("%sn") << 12345 << t << QStringLiteral("12345");
    QTest::newRow("every occurrence")
        << QStringLiteral("%d.%m.%y %d") << 1 << t << QStringLiteral("31.01.2024 31");
    QTest::newRow("small year") << QStringLiteral("%y") << 1
                                << QDateTime(QDate(987, 6, 5), QTime(1, 2, 3))
                                << QStringLiteral("0987");
    QTest::newRow("unknown tokens stay")
        << QStringLiteral("%x%Y%") << 1 << t << QStringLiteral("%x%Y%");
    QTest::newRow("no tokens") << QStringLiteral("show") << 1 << t << QStringLiteral("show");
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("Эфир %d") << 1 << t << QStringLiteral("Эфир 31");
}

// The call takes the time before the serial, while the rows list the serial first.
void FileNamingTest::expandTemplate()
{
    QFETCH(QString, templ);
    QFETCH(int, serial);
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);
    QCOMPARE(filenaming::expandTemplate(templ, time, serial), expected);
}

void FileNamingTest::uniqueFreeName_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList() << "a"
                          << "wav"
                          << "a.wav";
    QTest::newRow("taken") << QStringList{"a.wav"} << "a"
                           << "wav"
                           << "a_01.wav";
    // Only the wav names are taken, so a.mp3 is free: a clash is judged on the whole name with its
    // extension.
    QTest::newRow("first numbers taken") << QStringList{"a.wav", "a_01.wav", "a_02.wav"} << "a"
                                         << "mp3"
                                         << "a.mp3";
    QTest::newRow("next number") << QStringList{"a.mp3", "a_01.mp3"} << "a"
                                 << "mp3"
                                 << "a_02.mp3";
    // The search counts up from 1 and stops at the first free number, so 01 is used although 02
    // exists.
    QTest::newRow("gap not filled from the end") << QStringList{"a.ogg", "a_02.ogg"} << "a"
                                                 << "ogg"
                                                 << "a_01.ogg";
    // With x.flac and x_01 to x_99 taken, the next number needs three digits: two is the padding,
    // not the end of the search.
    QStringList many{"x.flac"};
    for (int n = 1; n <= 99; ++n)
        many << QStringLiteral("x_%1.flac").arg(n, 2, 10, QLatin1Char('0'));
    QTest::newRow("past two digits") << many << "x"
                                     << "flac"
                                     << "x_100.flac";
    // A number already in the base is not counted on to b_02; the suffix is added to the whole
    // base.
    QTest::newRow("a numbered base") << QStringList{"b_01.wav"} << "b_01"
                                     << "wav"
                                     << "b_01_01.wav";
    QTest::newRow("another base's number") << QStringList{"b_01.wav"} << "b"
                                           << "wav"
                                           << "b.wav";
}

// The lambda stands in for the disk and returns true for a taken path. It also records each path
// it is asked about, so the search itself can be checked, and the folder need not exist.
void FileNamingTest::uniqueFreeName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, base);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    const QString folder = QStringLiteral("/recordings");
    QSet<QString> paths;
    for (const QString &name : std::as_const(taken))
        paths.insert(QDir(folder).filePath(name));
    QStringList asked;
    const QString got =
        filenaming::uniqueFreeName(folder, base, extension, [&](const QString &path) {
            asked << path;
            return paths.contains(path);
        });
    QCOMPARE(got, QDir(folder).filePath(expected));
    // Every name tried was in the folder, and the answer was tried too.
    QCOMPARE(asked.last(), got);
    for (const QString &path : std::as_const(asked))
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
}

void FileNamingTest::uniqueFreeNameOnDisk()
{
    // Without a test of its own, the folder tells: files, folders and links to nothing count.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("t.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("t_01.wav")));
    // The link's target is never created. QFile::exists() follows links and returns false for such
    // a one, so a check by that call alone would hand out t_02.wav.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                        dir.filePath(QStringLiteral("t_02.wav"))));
    QCOMPARE(filenaming::uniqueFreeName(dir.path(), QStringLiteral("t"), QStringLiteral("wav")),
             dir.filePath(QStringLiteral("t_03.wav")));
    QCOMPARE(filenaming::uniqueFreeName(dir.path(), QStringLiteral("t"), QStringLiteral("mp3")),
             dir.filePath(QStringLiteral("t.mp3")));
}

// An aligned 60-minute split falls on the next full hour, 11:00 for 10:20:30; an unaligned one
// comes 3600 seconds later, at 11:20:30. A length of 0 means no split and gives an invalid time.
// UTC keeps daylight changes out of the sums.
void FileNamingTest::splitTimesAreTheSplitPlans()
{
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 20, 30), Qt::UTC);
    QCOMPARE(filenaming::nextSplit(now, 60, true), QDateTime(now.date(), QTime(11, 0), Qt::UTC));
    QCOMPARE(filenaming::nextSplit(now, 60, false), now.addSecs(3600));
    QVERIFY(!filenaming::nextSplit(now, 0, true).isValid());
}

// A guiless main is enough, as nothing here needs a display. The moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(FileNamingTest)
#include "tst_filenaming.moc"
