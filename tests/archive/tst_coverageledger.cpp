// The coverage ledger over a whole day fed with its real times (summer time starts that day in
// Europe/Berlin): every second of it in exactly one recording or gap, each gap with its reason;
// what a torn line, a killed program, a clock change and pruning leave.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include "archive/coverageledger.h"
#include "files.h"

namespace {

using Seg = CoverageSegment;

// The date has 23 hours, and local times from 02:00 up to 03:00 do not exist on it, so at(1, 0)
// and at(3, 0) lie one real hour apart.
const QDate kDay(2026, 3, 29); // clocks go from 02:00 CET to 03:00 CEST

// Gives a local time, so the instant behind it depends on the zone that initTestCase() sets.
QDateTime at(int h, int m, int s = 0, QDate day = kDay)
{
    return QDateTime(day, QTime(h, m, s));
}

// Drives a ledger as the recorder's one-second timer would, in steps of `stepSeconds`.
struct Driver
{
    // Destroying the ledger while a recording runs stands for a killed program: no stop line is
    // written, and the next ledger on the same folder has to cope.
    std::unique_ptr<CoverageLedger> ledger;
    // The simulated clock. Tests set it by hand after a restart or a clock step, because runTo()
    // would tick through the very time that must stay silent.
    QDateTime now;
    int stepSeconds = 10;

    // Ticks in full steps as long as they fit, then once at exactly `t`, so the caller's next
    // event falls on the requested second. From 00:00:05 to 01:00:00 in steps of 20 that is 179
    // full steps and a last one of 15 seconds. If the steps end on `t`, that moment is ticked
    // twice.
    void runTo(const QDateTime &t)
    {
        // addSecs() counts elapsed seconds and not wall clock time, so a run over the missing hour
        // from 01:00 to 03:00 lasts 3600 seconds.
        while (now.addSecs(stepSeconds) <= t) {
            now = now.addSecs(stepSeconds);
            ledger->tick(now);
        }
        now = t;
        ledger->tick(now);
    }
};

// Builds an expected segment from local times. `catalogued` keeps its default; a test that expects
// a catalogued file sets the flag itself.
Seg seg(const QDateTime &from, const QDateTime &to, Seg::Kind kind, const QString &file,
        GapReason reason = GapReason::None, const QString &text = QString())
{
    Seg s;
    s.fromMs = from.toMSecsSinceEpoch();
    s.toMs = to.toMSecsSinceEpoch();
    s.kind = kind;
    s.file = file;
    s.reason = reason;
    s.text = text;
    return s;
}

// A gap belongs to no file, so the file name stays empty.
Seg gapSeg(const QDateTime &from, const QDateTime &to, GapReason reason,
           const QString &text = QString())
{
    return seg(from, to, Seg::Kind::Gap, QString(), reason, text);
}

// One line per segment, which makes a failed comparison readable. A check through show() sees as
// much as describe() prints; where more counts, the segments are compared as well.
QString show(const QList<Seg> &segments)
{
    QStringList lines;
    for (const Seg &s : segments)
        lines << CoverageLedger::describe(s);
    return lines.join(QLatin1Char('\n'));
}

// Ordered, touching, neither empty nor overlapping, and exactly [from, to).
bool isPartition(const QList<Seg> &segments, qint64 from, qint64 to)
{
    // `atMs` is where the next segment has to begin. It moves to each segment's end, so one
    // comparison finds holes, overlaps and wrong order; an empty list passes if `from` equals
    // `to`.
    qint64 atMs = from;
    for (const Seg &s : segments) {
        if (s.fromMs != atMs || s.toMs <= s.fromMs)
            return false;
        atMs = s.toMs;
    }
    return atMs == to;
}

} // namespace

// Qt Test runs the private slots in order; a slot ending in _data supplies the rows for the test
// of the same name. init() runs before every row, so no row sees the ledger file of another.
class CoverageLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aDayOfRecording();
    void lastSignOfLife_data();
    void lastSignOfLife();
    void tornLines_data();
    void tornLines();
    void utcAndLocalRoundTrip_data();
    void utcAndLocalRoundTrip();
    void catalogueFillsWhatTheLedgerDoesNotSay();
    void pruningKeepsWhatFollows();

private:
    // Path of the file behind the ledger. The tests use it to read lines back without the ledger
    // object and to damage them on purpose.
    QString ledgerPath() const { return m_dir->filePath(QLatin1String(CoverageLedger::kFileName)); }

    // Held by pointer so that init() can replace it; replacing it also deletes the previous
    // directory with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void CoverageLedgerTest::initTestCase()
{
    // This process only; before its first local time.
    qputenv("TZ", "Europe/Berlin");
    // Proves that the zone took effect: one hour ahead of UTC before the change, two after it.
    // Without it the times in the tests would mean other instants.
    QCOMPARE(at(1, 0).offsetFromUtc(), 3600);
    QCOMPARE(at(3, 0).offsetFromUtc(), 7200);
}

void CoverageLedgerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Plays one day through the ledger and then compares its coverage with a list written by hand.
// Between events the driver ticks, and `d.now` is the time passed to nearly every call, so the
// order of the lines is the order of the day.
void CoverageLedgerTest::aDayOfRecording()
{
    const QString folder = m_dir->path();
    Driver d{std::make_unique<CoverageLedger>(folder), at(0, 0), 20};
    // An empty folder has no earlier run that could have been cut off, hence the invalid result.
    QVERIFY(!d.ledger->programStarted(d.now).isValid());

    d.runTo(at(0, 0, 5));
    d.ledger->recordingStarted(d.now, QStringLiteral("schedule"));
    // A path inside the folder is passed here, while the expected segment names plain "A.mp3": the
    // ledger has to reduce it. The later files are passed as bare names.
    d.ledger->fileOpened(d.now, folder + QStringLiteral("/A.mp3"));
    d.runTo(at(1, 0));
    // A new file without a stop before it is a plain file change: A.mp3 ends and B.mp3 begins at
    // the same instant, with no gap between them.
    d.ledger->fileOpened(d.now, QStringLiteral("B.mp3"));
    d.runTo(at(3, 0)); // one hour later: the wall clock jumps over two o'clock
    d.ledger->fileOpened(d.now, QStringLiteral("C.mp3"));
    d.runTo(at(4, 30));
    // The cause given here becomes the reason of the gap, which lasts until the recording resumes
    // at 05:00.
    d.ledger->recordingStopped(d.now, StopCause::Schedule);
    d.runTo(at(5, 0));
    d.ledger->recordingStarted(d.now);
    d.ledger->fileOpened(d.now, QStringLiteral("D.mp3"));
    d.runTo(at(6, 15));
    d.ledger->recordingStopped(d.now, StopCause::Trigger);
    d.runTo(at(6, 20));
    d.ledger->recordingStarted(d.now);
    d.ledger->fileOpened(d.now, QStringLiteral("E.mp3"));
    d.runTo(at(7, 0));
    // A fault ends the file but not the recording. The gap runs until the next fileOpened(), ten
    // seconds later, and no second recordingStarted() is needed.
    d.ledger->fault(d.now, FaultSource::Encoder, QStringLiteral("ffmpeg exited with code 1"));
    d.runTo(at(7, 0, 10));
    d.ledger->fileOpened(d.now, QStringLiteral("F.mp3"));
    d.runTo(at(8, 0));
    // An outage is different from a fault: F.mp3 goes on, filled with silence, so these five
    // minutes are a segment of that file and not a gap.
    d.ledger->outageBegan(d.now, QStringLiteral("stream lost"));
    d.runTo(at(8, 5));
    d.ledger->outageEnded(d.now);
    d.runTo(at(9, 0));
    d.ledger->fault(d.now, FaultSource::Capture, QStringLiteral("device lost"));
    d.runTo(at(9, 1));
    d.ledger->fileOpened(d.now, QStringLiteral("G.mp3"));
    d.runTo(at(10, 0));
    // Killed: no stop line. The next program finds the last heartbeat.
    d.ledger.reset();
    d.ledger = std::make_unique<CoverageLedger>(folder);
    // Set by hand so that no tick falls into the seven minutes in which no program ran.
    d.now = at(10, 7);
    const QDateTime lastSeen = d.ledger->programStarted(d.now);
    QVERIFY(lastSeen.isValid());
    // The last heartbeat may lie up to a minute before the kill, so the test accepts that range
    // and uses the value returned as the border between G.mp3 and the gap in the expected list.
    QVERIFY2(lastSeen <= at(10, 0) && lastSeen > at(9, 59), qPrintable(lastSeen.toString()));
    d.runTo(at(10, 7, 10));
    d.ledger->recordingStarted(d.now, QStringLiteral("operator"));
    d.ledger->fileOpened(d.now, QStringLiteral("H.mp3"));
    d.runTo(at(12, 0));
    // The 30 seconds skipped become a gap with reason ClockStep, although H.mp3 stays open and
    // continues on the far side without another fileOpened().
    d.ledger->clockStepped(at(12, 0), at(12, 0, 30));
    d.now = at(12, 0, 30);
    d.runTo(at(13, 0));
    d.ledger->recordingStopped(d.now, StopCause::Operator);
    d.runTo(at(13, 30));
    d.ledger->recordingStarted(d.now);
    d.ledger->fileOpened(d.now, QStringLiteral("I.mp3"));
    d.runTo(at(15, 0));
    // Set back a minute: that minute is lived twice, in the same file.
    d.ledger->clockStepped(at(15, 0), at(14, 59));
    // Time restarts at 14:59, so the ledger gets lines for that minute twice. The coverage must
    // still show I.mp3 as one segment from 13:30 to 18:00.
    d.now = at(14, 59);
    d.runTo(at(18, 0));
    d.ledger->recordingStopped(d.now, StopCause::Shutdown);
    d.ledger.reset();
    d.ledger = std::make_unique<CoverageLedger>(folder);
    d.now = at(18, 10);
    // The run before ended with a stop line, so there is no lost program to report, unlike at
    // 10:07. The gap keeps the reason Shutdown until this start.
    QVERIFY(!d.ledger->programStarted(d.now).isValid());
    d.runTo(at(18, 20));
    d.ledger->recordingStarted(d.now);
    d.ledger->fileOpened(d.now, QStringLiteral("J.mp3"));
    const QDateTime end = at(0, 0, 0, kDay.addDays(1));
    d.runTo(end);

    // The third argument is the reader's present time. It equals the end of the window, so the
    // running J.mp3 reaches up to midnight.
    const QList<Seg> got = d.ledger->coverage(at(0, 0), end, end);
    const auto rec = Seg::Kind::Recorded;
    const QList<Seg> expected = {
        gapSeg(at(0, 0), at(0, 0, 5), GapReason::NotRecording),
        seg(at(0, 0, 5), at(1, 0), rec, QStringLiteral("A.mp3")),
        seg(at(1, 0), at(3, 0), rec, QStringLiteral("B.mp3")),
        seg(at(3, 0), at(4, 30), rec, QStringLiteral("C.mp3")),
        gapSeg(at(4, 30), at(5, 0), GapReason::Schedule),
        seg(at(5, 0), at(6, 15), rec, QStringLiteral("D.mp3")),
        gapSeg(at(6, 15), at(6, 20), GapReason::Trigger),
        seg(at(6, 20), at(7, 0), rec, QStringLiteral("E.mp3")),
        gapSeg(at(7, 0), at(7, 0, 10), GapReason::EncoderError,
               QStringLiteral("ffmpeg exited with code 1")),
        seg(at(7, 0, 10), at(8, 0), rec, QStringLiteral("F.mp3")),
        seg(at(8, 0), at(8, 5), Seg::Kind::SilenceFilled, QStringLiteral("F.mp3"), GapReason::None,
            QStringLiteral("stream lost")),
        seg(at(8, 5), at(9, 0), rec, QStringLiteral("F.mp3")),
        gapSeg(at(9, 0), at(9, 1), GapReason::CaptureError, QStringLiteral("device lost")),
        seg(at(9, 1), lastSeen, rec, QStringLiteral("G.mp3")),
        gapSeg(lastSeen, at(10, 7), GapReason::NotRunning),
        gapSeg(at(10, 7), at(10, 7, 10), GapReason::NotRecording),
        seg(at(10, 7, 10), at(12, 0), rec, QStringLiteral("H.mp3")),
        gapSeg(at(12, 0), at(12, 0, 30), GapReason::ClockStep,
               QStringLiteral("Clock set forward by 0:00:30")),
        seg(at(12, 0, 30), at(13, 0), rec, QStringLiteral("H.mp3")),
        gapSeg(at(13, 0), at(13, 30), GapReason::Operator),
        seg(at(13, 30), at(18, 0), rec, QStringLiteral("I.mp3")),
        gapSeg(at(18, 0), at(18, 10), GapReason::Shutdown),
        gapSeg(at(18, 10), at(18, 20), GapReason::NotRecording),
        seg(at(18, 20), end, rec, QStringLiteral("J.mp3")),
    };
    // Checked before the contents, since a hole or an overlap is the more basic error; the message
    // lists the segments received.
    QVERIFY2(isPartition(got, at(0, 0).toMSecsSinceEpoch(), end.toMSecsSinceEpoch()),
             qPrintable(show(got)));
    // Guards the test's own premise: from midnight to midnight there are 82800 seconds and not
    // 86400.
    QCOMPARE(end.toSecsSinceEpoch() - at(0, 0).toSecsSinceEpoch(), 23 * 3600);
    // Compared by hand so that a failure prints both lists in full.
    if (got != expected)
        QFAIL(qPrintable(QStringLiteral("got:\n%1\nexpected:\n%2").arg(show(got), show(expected))));

    // A running recording leaves a line at least every minute (ticks of 20 seconds); only the
    // killed program's silence and the clock's jump are longer.
    const QList<LedgerEvent> events = CoverageLedger::readEvents(ledgerPath());
    bool recording = false;
    qint64 previous = 0;
    for (const LedgerEvent &e : events) {
        // Measures the distance between neighbouring lines during a recording. Requiring a later
        // time than the line before leaves out the step back at 15:00; the limit of 70 seconds
        // allows ten more than the heartbeat's minute.
        if (recording && e.utcMs > previous && e.kind != LedgerEvent::Kind::ProgramStart &&
            e.kind != LedgerEvent::Kind::ClockStep)
            QVERIFY2(e.utcMs - previous <= 70 * 1000, qPrintable(QString::number(e.utcMs)));
        // A stop or a program start ends the duty to write heartbeats. After a fault it goes on,
        // since the recording is still meant to run.
        recording = e.kind != LedgerEvent::Kind::Stop && e.kind != LedgerEvent::Kind::ProgramStart;
        previous = e.utcMs;
    }
    // About 1290 minutes of the day are recorded, so one line a minute plus the events fits
    // between the bounds. A line at every tick of 20 seconds would give about three times as many.
    QVERIFY(events.size() > 900);
    QVERIFY(events.size() < 1500);
}

// The rows lie on either side of the silence after which a ledger no longer counts as live; the
// test does not fix the exact limit.
void CoverageLedgerTest::lastSignOfLife_data()
{
    QTest::addColumn<int>("silentSeconds");
    QTest::addColumn<bool>("stillRecorded");
    QTest::newRow("heartbeat a minute ago") << 60 << true;
    QTest::newRow("silent for ten minutes") << 600 << false;
}

// A reader while the program records sees its file run until now; a ledger that went silent
// (the program hung or was cut off, not yet restarted) ends at its last line.
void CoverageLedgerTest::lastSignOfLife()
{
    QFETCH(int, silentSeconds);
    QFETCH(bool, stillRecorded);
    CoverageLedger ledger(m_dir->path());
    // The three lines share one time and no tick follows, so 12:00 is the last sign of life in
    // both rows.
    ledger.programStarted(at(12, 0));
    ledger.recordingStarted(at(12, 0));
    ledger.fileOpened(at(12, 0), QStringLiteral("A.mp3"));
    const QDateTime now = at(12, 0).addSecs(silentSeconds);
    // The window reaches beyond `now` on purpose: with 60 seconds of silence `now` is 12:01, and
    // the time from there to 13:00 must be NoRecord, as nothing can be known about it yet.
    const QList<Seg> got = ledger.coverage(at(11, 0), at(13, 0), now);
    QList<Seg> expected = {gapSeg(at(11, 0), at(12, 0), GapReason::NoRecord)};
    if (stillRecorded) {
        expected << seg(at(12, 0), now, Seg::Kind::Recorded, QStringLiteral("A.mp3"));
    } else {
        // The last line was written as the file was opened, so cutting the file there leaves
        // nothing of A.mp3 and the gap starts at 12:00 itself.
        expected << gapSeg(at(12, 0), now, GapReason::NotRunning);
    }
    expected << gapSeg(now, at(13, 0), GapReason::NoRecord);
    QCOMPARE(show(got), show(expected));
}

// `atEnd` chooses when the damage is written: after the ledger has closed, without a line end, or
// between two of its lines, in which case the damage must end with a newline.
void CoverageLedgerTest::tornLines_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("torn last line") << QByteArray(R"({"utc":"2026-03-29T08:1)") << true;
    QTest::newRow("zeros of a power cut") << QByteArray(32, '\0') << true;
    // Three ways for a line to be useless: no JSON, JSON that is not an object, and an object
    // without any fields.
    QTest::newRow("garbage between lines") << QByteArray("not json\n[1,2]\n{}\n") << false;
    // Valid JSON with a valid time; the unknown event name is what must make the reader skip it.
    QTest::newRow("unknown event") << QByteArray(R"({"utc":"2026-03-29T08:10:00.000Z",)"
                                                 R"("event":"dance"})"
                                                 "\n")
                                   << false;
}

// A damaged line costs only itself: the lines around it are read, and the next program's first
// line is not glued to a torn one.
void CoverageLedgerTest::tornLines()
{
    QFETCH(QByteArray, damage);
    QFETCH(bool, atEnd);
    {
        CoverageLedger ledger(m_dir->path());
        ledger.programStarted(at(8, 0));
        ledger.recordingStarted(at(8, 0));
        ledger.fileOpened(at(8, 0), QStringLiteral("A.mp3"));
        if (!atEnd) {
            // The file object lives in this block, so it is flushed and closed before the tick
            // below adds its line.
            QFile f(ledgerPath());
            QVERIFY(f.open(QIODevice::Append));
            f.write(damage);
        }
        // A minute after the last line a heartbeat is due. It is the fourth line and the last sign
        // of life expected further down.
        ledger.tick(at(8, 1));
    }
    if (atEnd) {
        QFile f(ledgerPath());
        QVERIFY(f.open(QIODevice::Append));
        f.write(damage);
    }
    // Program start, recording start, file and heartbeat: the damage adds no event and hides none.
    QCOMPARE(CoverageLedger::readEvents(ledgerPath()).size(), 4);

    CoverageLedger next(m_dir->path());
    // The last readable line decides, so neither a torn line nor zeros at the end may shift the
    // result from 08:01.
    QCOMPARE(next.programStarted(at(8, 30)), at(8, 1));
    const QList<LedgerEvent> events = CoverageLedger::readEvents(ledgerPath());
    // Five events show that the new start line stands on a line of its own; glued to the torn text
    // it would be unreadable and the count would stay at four.
    QCOMPARE(events.size(), 5);
    QCOMPARE(events.last().kind, LedgerEvent::Kind::ProgramStart);
    const QList<Seg> got = next.coverage(at(8, 0), at(8, 30), at(8, 30));
    QCOMPARE(show(got), show({seg(at(8, 0), at(8, 1), Seg::Kind::Recorded, QStringLiteral("A.mp3")),
                              gapSeg(at(8, 1), at(8, 30), GapReason::NotRunning)}));
}

void CoverageLedgerTest::utcAndLocalRoundTrip_data()
{
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<QString>("local");
    // The 123 milliseconds show whether fractions of a second survive writing and reading.
    const auto utc = [](int mo, int d, int h, int m) {
        return QDateTime(QDate(2026, mo, d), QTime(h, m, 0, 123), QTimeZone::utc());
    };
    // The first two rows are one minute apart in UTC but jump from 01:59 to 03:00 on the wall. The
    // last two are an hour apart and share the wall time 02:30, so the offset alone tells them
    // apart.
    QTest::newRow("winter") << utc(3, 29, 0, 59) << "2026-03-29T01:59:00.123+01:00";
    QTest::newRow("first summer minute") << utc(3, 29, 1, 0) << "2026-03-29T03:00:00.123+02:00";
    QTest::newRow("02:30, first time") << utc(10, 25, 0, 30) << "2026-10-25T02:30:00.123+02:00";
    QTest::newRow("02:30, second time") << utc(10, 25, 1, 30) << "2026-10-25T02:30:00.123+01:00";
}

// Each line holds the instant in UTC and the station's wall clock with its offset, so the hour
// a clock change repeats stays two hours; the reader takes the instant back exactly.
void CoverageLedgerTest::utcAndLocalRoundTrip()
{
    QFETCH(QDateTime, utc);
    QFETCH(QString, local);
    CoverageLedger ledger(m_dir->path());
    // One event is passed in local time and the other in UTC; both lines must come out with the
    // same two time stamps.
    ledger.recordingStarted(utc.toLocalTime());
    ledger.fileOpened(utc, QStringLiteral("A.mp3"));

    const QList<QByteArray> lines = readAll(ledgerPath()).split('\n');
    // Two lines, each ended by a newline, split into three parts, the last one empty.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(2).isEmpty());
    for (int i = 0; i < 2; ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines.at(i)).object();
        QCOMPARE(o.value(QLatin1String("utc")).toString(),
                 utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'")));
        QCOMPARE(o.value(QLatin1String("local")).toString(), local);
    }
    // Fixes the order of the keys: the instant comes first in the line.
    QVERIFY(lines.at(0).startsWith(R"({"utc":")"));
    const QList<LedgerEvent> events = CoverageLedger::readEvents(ledgerPath());
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).kind, LedgerEvent::Kind::Start);
    QCOMPARE(events.at(1).kind, LedgerEvent::Kind::File);
    QCOMPARE(events.at(1).file, QStringLiteral("A.mp3"));
    for (const LedgerEvent &e : events)
        QCOMPARE(e.utcMs, utc.toMSecsSinceEpoch());
}

// Before the ledger's first line the catalogue's lengths say what was recorded; where the
// ledger speaks it wins, and recorded segments say whether their file is catalogued.
void CoverageLedgerTest::catalogueFillsWhatTheLedgerDoesNotSay()
{
    // The catalogue must exist before the ledger is asked. old.mp3 covers 06:00 to 06:30 by its
    // 1800000 ms. A.mp3 claims a full hour from 07:00, but the ledger ends it at 07:20 and has to
    // win.
    QVERIFY(writeFile(
        m_dir->filePath(QStringLiteral("records.json")),
        R"([{"bytes":10,"durationMs":1800000,"file":"old.mp3","start":"2026-03-29T06:00:00"},)"
        R"({"bytes":10,"durationMs":3600000,"file":"A.mp3","start":"2026-03-29T07:00:00"}])"));
    CoverageLedger ledger(m_dir->path());
    ledger.programStarted(at(7, 0));
    ledger.recordingStarted(at(7, 0));
    ledger.fileOpened(at(7, 0), QStringLiteral("A.mp3"));
    ledger.fault(at(7, 20), FaultSource::Capture, QStringLiteral("device lost"));
    ledger.fileOpened(at(7, 21), QStringLiteral("B.mp3"));
    ledger.recordingStopped(at(7, 30), StopCause::Operator);
    const QList<Seg> got = ledger.coverage(at(5, 0), at(8, 0), at(8, 0));
    // Known from the catalogue alone, as the ledger's first line is from 07:00. B.mp3 is the
    // opposite case: in the ledger but not in the catalogue, so its flag stays unset.
    Seg old = seg(at(6, 0), at(6, 30), Seg::Kind::Recorded, QStringLiteral("old.mp3"));
    old.catalogued = true;
    Seg a = seg(at(7, 0), at(7, 20), Seg::Kind::Recorded, QStringLiteral("A.mp3"));
    a.catalogued = true;
    const QList<Seg> expected = {
        gapSeg(at(5, 0), at(6, 0), GapReason::NoRecord),
        old,
        gapSeg(at(6, 30), at(7, 0), GapReason::NoRecord),
        a,
        gapSeg(at(7, 20), at(7, 21), GapReason::CaptureError, QStringLiteral("device lost")),
        seg(at(7, 21), at(7, 30), Seg::Kind::Recorded, QStringLiteral("B.mp3")),
        gapSeg(at(7, 30), at(8, 0), GapReason::Operator),
    };
    // The text comes first because it shows a readable difference; the next check compares the
    // segments themselves.
    QCOMPARE(show(got), show(expected));
    QVERIFY(got == expected);
}

// Retention drops the lines of days gone; the days kept read as before, also when a
// recording ran through the cutoff.
void CoverageLedgerTest::pruningKeepsWhatFollows()
{
    // No clock change falls into these days, so each has 24 hours.
    const QDate first(2026, 5, 1);
    // Three days at a heartbeat every ten minutes: the same lines, fewer of them.
    CoverageLedger::Options options;
    // A slower heartbeat needs more slack: 25 minutes is longer than two heartbeats of ten.
    options.heartbeatMs = 10 * 60 * 1000;
    options.liveSlackMs = 25 * 60 * 1000;
    Driver d{std::make_unique<CoverageLedger>(m_dir->path(), options), at(0, 0, 0, first), 60};
    d.ledger->programStarted(d.now);
    // Each pass ends at 01:00 of the following day, exactly where the next one begins. The
    // recording is not stopped in between, and the outage of 22:00 stays open until the next file.
    for (int day = 0; day < 3; ++day) {
        const QDate date = first.addDays(day);
        d.runTo(at(1, 0, 0, date));
        d.ledger->recordingStarted(d.now);
        d.ledger->fileOpened(d.now, QStringLiteral("a%1.mp3").arg(day));
        d.runTo(at(9, 0, 0, date));
        d.ledger->outageBegan(d.now, QStringLiteral("stream lost"));
        d.runTo(at(9, 5, 0, date));
        d.ledger->outageEnded(d.now);
        d.runTo(at(12, 0, 0, date));
        d.ledger->fault(d.now, FaultSource::Encoder, QStringLiteral("broken pipe"));
        d.runTo(at(12, 1, 0, date));
        d.ledger->fileOpened(d.now, QStringLiteral("b%1.mp3").arg(day));
        d.runTo(at(22, 0, 0, date));
        d.ledger->outageBegan(d.now, QStringLiteral("stream lost"));
        // Recording through midnight, out of the stream, into the next day's file.
        d.runTo(at(1, 0, 0, date.addDays(1)));
    }
    // 01:00 on 4 May, 73 hours after the start.
    const QDateTime end = d.now;
    const qint64 sizeBefore = QFileInfo(ledgerPath()).size();

    // Midnight before the third day falls into the silence that b1.mp3 has been filled with since
    // 22:00, so the state at the cutoff comes from lines older than it.
    const QDateTime cutoff = at(0, 0, 0, first.addDays(2));
    const QList<Seg> before = d.ledger->coverage(cutoff, end, end);
    QVERIFY(d.ledger->pruneBefore(cutoff));
    const QList<Seg> after = d.ledger->coverage(cutoff, end, end);
    QCOMPARE(show(after), show(before));
    // Pruning must carry over the open file and the outage. Without the lines that hold them, the
    // time from midnight to 01:00 would lose its file or its kind.
    QCOMPARE(after.first().kind, Seg::Kind::SilenceFilled);
    QCOMPARE(after.first().file, QStringLiteral("b1.mp3"));

    const QList<LedgerEvent> events = CoverageLedger::readEvents(ledgerPath());
    int older = 0;
    for (const LedgerEvent &e : events)
        older += e.utcMs < cutoff.toMSecsSinceEpoch() ? 1 : 0;
    // A few older lines may stay to restore the state at the cutoff, but not the heartbeats of the
    // days before.
    QVERIFY2(older <= 4, qPrintable(QString::number(older)));
    // 25 of 73 hours are kept, about a third of the lines, which leaves room below one half.
    QVERIFY(QFileInfo(ledgerPath()).size() < sizeBefore / 2);

    // The ledger goes on appending to the rewritten file.
    d.runTo(end.addSecs(15 * 60));
    QVERIFY(CoverageLedger::readEvents(ledgerPath()).size() > events.size());
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(CoverageLedgerTest)
#include "tst_coverageledger.moc"
