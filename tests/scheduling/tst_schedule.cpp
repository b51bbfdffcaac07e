/*
 * Checks the week plan kept by Schedule: its text form, its marking calls, the end of a marked run
 * and its passage through QVariant. Days count from Monday as 0 and hours from 0 to 23, so a cell
 * stands at day * 24 + hour in the 168-character text. Functions ending in _data build rows, which
 * Qt Test hands one at a time to the function of the same name without the suffix. Expected values
 * are written out by hand or built with the marking calls, which textForm() checks against literal
 * strings.
 */
#include <QMetaType>
#include <QTest>
#include <QTimeZone>
#include <QVariant>

#include "scheduling/schedule.h"

namespace {

// Fixed UTC moments so that no clock change can fall inside a run.
QDateTime utc(int y, int m, int d, int h, int min, int s = 0)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::UTC);
#else
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
#endif
}

// 2024-01-08 is a Monday.
enum Day { Mon = 0, Tue, Wed, Thu, Fri, Sat, Sun };

// Each pair is day first, then hour, the order setMarked() takes. Cells not listed stay unmarked
// because a default Schedule is empty.
Schedule marked(std::initializer_list<std::pair<int, int>> hours)
{
    Schedule s;
    for (const auto &[day, hour] : hours)
        s.setMarked(day, hour, true);
    return s;
}

Schedule full()
{
    Schedule s;
    s.fill();
    return s;
}

} // namespace

class ScheduleTest : public QObject
{
    Q_OBJECT

private slots:
    void textForm_data();
    void textForm();
    void fromString_data();
    void fromString();
    void blockEnd_data();
    void blockEnd();
    void outOfRangeIsIgnored();
    void variantRoundTrip();
};

void ScheduleTest::textForm_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("text");

    Schedule sunday;
    sunday.setDay(Sun, true);
    Schedule lateHour;
    lateHour.setHour(23, true);
    Schedule toggled;
    toggled.toggle(Fri, 7);
    // Starts from a full week, so that a clear() that did nothing would show.
    Schedule cleared = full();
    cleared.clear();
    // Each call is one step outside 0 to 6 for days or 0 to 23 for hours, so the plan must stay
    // empty. The hour limit matters by itself: by plain day * 24 + hour, day 0 with hour 24 gives
    // 24, which is Tuesday 00:00.
    Schedule bad;
    bad.setDay(7, true);
    bad.setDay(-1, true);
    bad.setHour(24, true);
    bad.setHour(-1, true);
    bad.setMarked(-1, 0, true);
    bad.setMarked(0, 24, true);
    bad.toggle(7, 0);

    QTest::newRow("default") << Schedule() << QString(168, QLatin1Char('0'));
    QTest::newRow("full") << full() << QString(168, QLatin1Char('1'));
    // Tuesday is day 1, so 1 * 24 + 0 = 24 zeros come before the mark and 168 - 25 = 143 after it.
    QTest::newRow("tuesday 00") << marked({{Tue, 0}})
                                << QString(24, QLatin1Char('0')) + QLatin1Char('1') +
                                       QString(143, QLatin1Char('0'));
    QTest::newRow("setDay sunday")
        << sunday << QString(144, QLatin1Char('0')) + QString(24, QLatin1Char('1'));
    // Hour 23 is the last of a day's 24 characters, so the same pattern repeats for seven days.
    QTest::newRow("setHour 23") << lateHour
                                << (QString(23, QLatin1Char('0')) + QLatin1Char('1')).repeated(7);
    // Friday 07:00 is at 4 * 24 + 7 = 103, which leaves 168 - 96 - 8 = 64 zeros behind it.
    QTest::newRow("toggle friday 07") << toggled
                                      << QString(4 * 24 + 7, QLatin1Char('0')) + QLatin1Char('1') +
                                             QString(168 - 4 * 24 - 8, QLatin1Char('0'));
    QTest::newRow("clear") << cleared << QString(168, QLatin1Char('0'));
    QTest::newRow("out of range setters") << bad << QString(168, QLatin1Char('0'));
}

void ScheduleTest::textForm()
{
    QFETCH(Schedule, schedule);
    QFETCH(QString, text);

    QCOMPARE(schedule.toString(), text);
    QCOMPARE(Schedule::fromString(text), schedule);
    // Derived from the text, so a partly marked week must answer false to both isEmpty() and
    // isFull().
    QCOMPARE(schedule.isEmpty(), !text.contains(QLatin1Char('1')));
    QCOMPARE(schedule.isFull(), !text.contains(QLatin1Char('0')));
}

void ScheduleTest::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Schedule>("expected");

    Schedule monday;
    monday.setDay(Mon, true);
    // Only the first 168 characters count, whatever follows.
    const QString longText =
        QString(167, QLatin1Char('0')) + QLatin1Char('1') + QString(32, QLatin1Char('1'));

    QTest::newRow("empty") << QString() << Schedule();
    // A short text fills from the front: positions 0 to 23 are Monday, and the missing 144 leave
    // their hours unmarked.
    QTest::newRow("24 ones") << QString(24, QLatin1Char('1')) << monday;
    // The last character that counts is at 167 = 6 * 24 + 23, Sunday 23:00.
    QTest::newRow("200 chars") << longText << marked({{Sun, 23}});
    // Only '1' marks an hour. The ones are at positions 1 and 4; 'x', '2' and the space each use
    // up an hour without marking it.
    QTest::newRow("x and 2 unmarked") << QStringLiteral("x12 1") << marked({{Mon, 1}, {Mon, 4}});
}

void ScheduleTest::fromString()
{
    QFETCH(QString, text);
    QFETCH(Schedule, expected);

    QCOMPARE(Schedule::fromString(text), expected);
}

void ScheduleTest::blockEnd_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QDateTime>("end"); // invalid: t is not in a marked hour

    const Schedule morning = marked({{Mon, 10}, {Mon, 11}, {Mon, 12}});
    const Schedule overWeekEnd = marked({{Sun, 23}, {Mon, 0}});

    // The end is the start of the first unmarked hour after t: hours 10, 11 and 12 are marked, so
    // it is 13:00 from anywhere inside the run.
    QTest::newRow("inside run") << morning << utc(2024, 1, 8, 10, 30) << utc(2024, 1, 8, 13, 0);
    QTest::newRow("first second") << morning << utc(2024, 1, 8, 10, 0) << utc(2024, 1, 8, 13, 0);
    QTest::newRow("last second") << morning << utc(2024, 1, 8, 12, 59, 59)
                                 << utc(2024, 1, 8, 13, 0);
    QTest::newRow("after run") << morning << utc(2024, 1, 8, 13, 5) << QDateTime();
    QTest::newRow("before run") << morning << utc(2024, 1, 8, 9, 59, 59) << QDateTime();
    QTest::newRow("other day same hour") << morning << utc(2024, 1, 9, 10, 30) << QDateTime();
    // 14 January is a Sunday. The run goes on from Sunday 23:00 into Monday 00:00 and so ends on
    // Monday the 15th at 01:00.
    QTest::newRow("wraps over week end")
        << overWeekEnd << utc(2024, 1, 14, 23, 15) << utc(2024, 1, 15, 1, 0);
    // With no unmarked hour to stop at, the end is 169 hours after the start of t's hour: the 10th
    // 09:00 plus seven days and one hour is the 17th 10:00.
    QTest::newRow("full week") << full() << utc(2024, 1, 10, 9, 40) << utc(2024, 1, 17, 10, 0);
    QTest::newRow("invalid time, full") << full() << QDateTime() << QDateTime();
    QTest::newRow("empty") << Schedule() << utc(2024, 1, 8, 10, 30) << QDateTime();
    // Local wall clock, in January: no clock change in either hemisphere.
    QTest::newRow("local time") << morning << QDateTime(QDate(2024, 1, 8), QTime(11, 20))
                                << QDateTime(QDate(2024, 1, 8), QTime(13, 0));
}

void ScheduleTest::blockEnd()
{
    QFETCH(Schedule, schedule);
    QFETCH(QDateTime, t);
    QFETCH(QDateTime, end);

    // One column serves both calls: a time is active exactly when it has a block end.
    QCOMPARE(schedule.isActiveAt(t), end.isValid());
    const QDateTime result = schedule.blockEnd(t);
    QCOMPARE(result.isValid(), end.isValid());
    if (!end.isValid())
        return;
    QCOMPARE(result, end);
    // Same instant is not enough: the controllers read the result as wall-clock time.
    QCOMPARE(result.timeSpec(), t.timeSpec());
    QCOMPARE(result.time(), end.time());
}

void ScheduleTest::outOfRangeIsIgnored()
{
    // Starting from a full week makes a wrongly applied false visible as a missing mark.
    Schedule s = full();
    s.setDay(7, false);
    s.setHour(24, false);
    s.setMarked(0, -1, false);
    s.toggle(-1, 5);
    QVERIFY(s.isFull());
    QVERIFY(!s.isMarked(-1, 0));
    QVERIFY(!s.isMarked(7, 0));
    QVERIFY(!s.isMarked(0, 24));
    QVERIFY(s.isMarked(6, 23));

    s.setMarked(6, 23, false);
    QVERIFY(!s.isFull());
    QVERIFY(!s.isEmpty());
}

void ScheduleTest::variantRoundTrip()
{
    const Schedule s = marked({{Tue, 3}, {Sat, 22}});
    const QVariant v = QVariant::fromValue(s);
    QVERIFY(v.canConvert<Schedule>());
    QCOMPARE(v.value<Schedule>(), s);

    // Queued connections look the type up by its name.
    const QMetaType byName = QMetaType::fromName("Schedule");
    QVERIFY(byName.isValid());
    QCOMPARE(byName, QMetaType::fromType<Schedule>());
    // This constructor copies the value using nothing but the type found by name, much as a queued
    // call has to copy its arguments.
    const QVariant copy(byName, &s);
    QCOMPARE(copy.value<Schedule>(), s);
}

QTEST_GUILESS_MAIN(ScheduleTest)
#include "tst_schedule.moc"
