// One day of a folder written through the real ledger (times given by hand) with its records
// and loudness sidecars, read back as the timelines draw it.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "archive/daytimeline.h"
#include "testday.h"

using testday::at;

// Lets the two enums travel as test data columns, which Qt Test stores by meta type.
Q_DECLARE_METATYPE(CoverageSegment::Kind)
Q_DECLARE_METATYPE(GapReason)

class DayTimelineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void segmentsAsTheLedgerSays_data();
    void segmentsAsTheLedgerSays();
    void loudnessPlacedFromTheFilesStart();
    void episodesInLocalTime();
    void json();
    void anotherDayIsNotRecorded();

private:
    // Written once in initTestCase() and then read by every test, so a test must not change it.
    QTemporaryDir m_dir;
    // Not valid until initTestCase() has filled it; the tests compare against this one result.
    DayTimeline m_day;
};

// The folder has to be written before the day is read from it. If a check fails here, Qt Test
// skips the tests that depend on it.
void DayTimelineTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(testday::write(m_dir.path()));
    // The present time is handed in, so the result does not depend on when the test is run.
    m_day = DayTimeline::forFolder(m_dir.path(), testday::kDate, testday::now());
    QVERIFY(m_day.isValid());
}

// The ten rows follow each other without a hole from midnight to midnight: each `to` is the next
// row's `from`. Files and texts come from the helper that wrote the folder, so the two cannot
// drift apart.
void DayTimelineTest::segmentsAsTheLedgerSays_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<CoverageSegment::Kind>("kind");
    QTest::addColumn<GapReason>("reason");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");

    const auto gap = CoverageSegment::Kind::Gap;
    const auto rec = CoverageSegment::Kind::Recorded;
    QTest::newRow("before") << at(0) << at(6) << gap << GapReason::NoRecord << QString()
                            << QString();
    QTest::newRow("a") << at(6) << at(8) << rec << GapReason::None << testday::fileOf(at(6))
                       << QString();
    QTest::newRow("schedule") << at(8) << at(10) << gap << GapReason::Schedule << QString()
                              << QString();
    QTest::newRow("b") << at(10) << at(10, 30) << rec << GapReason::None << testday::fileOf(at(10))
                       << QString();
    QTest::newRow("capture") << at(10, 30) << at(10, 45) << gap << GapReason::CaptureError
                             << QString() << testday::kCaptureText;
    QTest::newRow("c") << at(10, 45) << at(11) << rec << GapReason::None
                       << testday::fileOf(at(10, 45)) << QString();
    QTest::newRow("operator") << at(11) << at(12) << gap << GapReason::Operator << QString()
                              << QString();
    QTest::newRow("d") << at(12) << at(13) << rec << GapReason::None << testday::fileOf(at(12))
                       << QString();
    // No stop was recorded for this hour, which is why the reason is NotRunning and not one of the
    // stop causes.
    QTest::newRow("died") << at(13) << at(14) << gap << GapReason::NotRunning << QString()
                          << QString();
    // QTime knows no hour 24, so the end of the day is written as midnight of the next date.
    QTest::newRow("after") << at(14) << QDateTime(testday::kDate.addDays(1), QTime(0, 0)) << gap
                           << GapReason::NotRecording << QString() << QString();
}

void DayTimelineTest::segmentsAsTheLedgerSays()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(CoverageSegment::Kind, kind);
    QFETCH(GapReason, reason);
    QFETCH(QString, file);
    QFETCH(QString, text);

    const DayTimelineSegment *s = m_day.segmentAt(from);
    // The lookup returns a pointer, so it has to be checked before the fields are read.
    QVERIFY(s);
    QCOMPARE(s->from, from);
    QCOMPARE(s->to, to);
    QCOMPARE(s->kind, kind);
    QCOMPARE(s->reason, reason);
    QCOMPARE(s->file, file);
    QCOMPARE(s->text, text);
    // Segments include their start but not their end: 07:59:59.999 still finds "a", while 08:00
    // belongs to "schedule". Comparing the pointers proves that it is the same segment and not an
    // equal one.
    QCOMPARE(m_day.segmentAt(to.addMSecs(-1)), s);
    // With ten rows, each checked at both ends, this count rules out additional segments.
    QCOMPARE(m_day.segments().size(), 10);
}

void DayTimelineTest::loudnessPlacedFromTheFilesStart()
{
    // a.wav measured 719 marks, 10 s apart from 06:00:10; no other file has any.
    const QList<DayLoudnessPoint> &points = m_day.loudness();
    // From 06:00:10 to 07:59:50 are 7180 seconds, which makes 718 steps of ten and 719 marks.
    QCOMPARE(points.size(), 719);
    QCOMPARE(points.first().time, at(6, 0, 10));
    QCOMPARE(points.first().lufs, -30.0);
    // Mark 359 lies 10 + 3590 seconds after the file's start at 06:00, so exactly at 07:00; an
    // error of one mark would show here.
    QCOMPARE(points.at(359).time, at(7, 0, 0));
    QCOMPARE(points.last().time, at(7, 59, 50));
    QCOMPARE(m_day.segmentAt(at(7))->integratedLufs, -21.5);
    QVERIFY(m_day.segmentAt(at(7))->hasLoudness);
    // This file has an integrated value although it adds no points to the curve: the two are
    // independent.
    QCOMPARE(m_day.segmentAt(at(10, 10))->integratedLufs, -18.25);
    // The file from 10:45 has no loudness at all, and the flag says so; a bare number could not.
    QVERIFY(!m_day.segmentAt(at(10, 50))->hasLoudness);
}

// Both episodes lie in the file that starts at 06:00 and are expected as times of day, not as
// offsets into it: the silence lasts a minute, the overload two seconds.
void DayTimelineTest::episodesInLocalTime()
{
    const QList<DayEpisode> &e = m_day.episodes();
    QCOMPARE(e.size(), 2);
    QCOMPARE(e.at(0).kind, DayEpisode::Kind::Silence);
    QCOMPARE(e.at(0).from, at(7));
    QCOMPARE(e.at(0).to, at(7, 1));
    QCOMPARE(e.at(1).kind, DayEpisode::Kind::Overload);
    QCOMPARE(e.at(1).from, at(7, 30));
    QCOMPARE(e.at(1).to, at(7, 30, 2));
    QCOMPARE(e.at(1).file, testday::fileOf(at(6)));
}

void DayTimelineTest::json()
{
    const QJsonObject o = m_day.toJson();
    QCOMPARE(o.value(QStringLiteral("date")).toString(), QStringLiteral("2026-12-10"));
    const QJsonArray segments = o.value(QStringLiteral("segments")).toArray();
    QCOMPARE(segments.size(), 10);
    // The array keeps the order of the day: before, a, schedule, b, capture. The gap is therefore
    // at index 4, "a" at 1 and "c" at 5.
    const QJsonObject capture = segments.at(4).toObject();
    QCOMPARE(capture.value(QStringLiteral("kind")).toString(), QStringLiteral("gap"));
    QCOMPARE(capture.value(QStringLiteral("reason")).toString(), QStringLiteral("capture-error"));
    QCOMPARE(capture.value(QStringLiteral("reasonText")).toString(),
             CoverageLedger::reasonText(GapReason::CaptureError));
    QCOMPARE(capture.value(QStringLiteral("text")).toString(), testday::kCaptureText);
    // Parsed and compared as an instant, so the check does not depend on how the text writes its
    // offset.
    QCOMPARE(QDateTime::fromString(capture.value(QStringLiteral("start")).toString(), Qt::ISODate),
             at(10, 30));
    const QJsonObject a = segments.at(1).toObject();
    QCOMPARE(a.value(QStringLiteral("kind")).toString(), QStringLiteral("recorded"));
    QCOMPARE(a.value(QStringLiteral("file")).toString(), testday::fileOf(at(6)));
    QCOMPARE(a.value(QStringLiteral("integratedLufs")).toDouble(), -21.5);
    // isNull() is false for a missing key, so this also demands that the key is present with an
    // explicit null.
    QVERIFY(segments.at(5).toObject().value(QStringLiteral("integratedLufs")).isNull());

    const QJsonArray points =
        o.value(QStringLiteral("loudness")).toObject().value(QStringLiteral("points")).toArray();
    QCOMPARE(points.size(), 719);
    // A point is a pair of seconds since midnight and loudness: 06:00:10 gives 21610.
    QCOMPARE(points.at(0).toArray().at(0).toDouble(), 6 * 3600.0 + 10);
    QCOMPARE(points.at(0).toArray().at(1).toDouble(), -30.0);
    const QJsonArray episodes = o.value(QStringLiteral("episodes")).toArray();
    QCOMPARE(episodes.size(), 2);
    QCOMPARE(episodes.at(1).toObject().value(QStringLiteral("kind")).toString(),
             QStringLiteral("overload"));
}

// The same folder asked for the day before its records: the whole day must be one NoRecord gap,
// and nothing of the written day's loudness or episodes may leak into it.
void DayTimelineTest::anotherDayIsNotRecorded()
{
    const DayTimeline day =
        DayTimeline::forFolder(m_dir.path(), testday::kDate.addDays(-1), testday::now());
    QCOMPARE(day.segments().size(), 1);
    QCOMPARE(day.segments().first().reason, GapReason::NoRecord);
    QVERIFY(day.loudness().isEmpty());
    QVERIFY(day.episodes().isEmpty());
}

// The timeline is tested as data, without a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(DayTimelineTest)
#include "tst_daytimeline.moc"
