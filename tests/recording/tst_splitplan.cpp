// Split plans over whole days with clock changes, against a wall clock read minute by minute
// from the zone data; and the clock-step detector.
#include "recording/splitplan.h"

#include <QHash>
#include <QMap>
#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;

// TZ for the process (read by local-time datetimes), restored on leaving.
class TzScope
{
public:
    explicit TzScope(const QByteArray &zone) : m_had(qEnvironmentVariableIsSet("TZ"))
    {
        m_old = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
    }
    ~TzScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    TzScope(const TzScope &) = delete;
    TzScope &operator=(const TzScope &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// The instant `ms` as the caller's clock gives it: local time (TZ set to the zone) or the zone.
QDateTime represent(qint64 ms, const QTimeZone &zone, bool local)
{
    return local ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime::fromMSecsSinceEpoch(ms, zone);
}

constexpr qint64 kDayMs = 24 * 60 * kMinuteMs;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

// The wall clock of one zone over a few days, from its list of changes: plain arithmetic, so
// that reading it at every minute of a day costs next to nothing.
class WallClock
{
public:
    WallClock(const QTimeZone &zone, qint64 fromMs, qint64 toMs)
    {
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs - kDayMs, zone);
        m_initialMs = qint64(from.offsetFromUtc()) * 1000;
        for (const QTimeZone::OffsetData &t :
             zone.transitions(from, QDateTime::fromMSecsSinceEpoch(toMs + kDayMs, zone)))
            m_changes.append({t.atUtc.toMSecsSinceEpoch(), qint64(t.offsetFromUtc) * 1000});
    }
    qint64 offsetMs(qint64 ms) const
    {
        qint64 offset = m_initialMs;
        for (const auto &[at, after] : m_changes) {
            if (at > ms)
                break;
            offset = after;
        }
        return offset;
    }
    // Milliseconds since 1970-01-01 00:00 of the local calendar.
    qint64 localMs(qint64 ms) const { return ms + offsetMs(ms); }
    static QString name(qint64 local)
    {
        const QDate date = QDate(1970, 1, 1).addDays(floorDiv(local, kDayMs));
        const QTime time =
            QTime::fromMSecsSinceStartOfDay(int(local - floorDiv(local, kDayMs) * kDayMs));
        return date.toString(QStringLiteral("yyyyMMdd-")) + time.toString(QStringLiteral("HHmmss"));
    }

private:
    qint64 m_initialMs = 0;
    QList<QPair<qint64, qint64>> m_changes;
};

bool onGrid(qint64 local, int minutes)
{
    const qint64 ofDay = local - floorDiv(local, kDayMs) * kDayMs;
    return ofDay % (minutes * kMinuteMs) == 0;
}

// Every instant in (begin, end] at which the wall clock shows a time on the grid, or jumps
// forward over one; found by reading the clock at every minute (the zones here change on whole
// minutes).
QList<qint64> gridInstants(qint64 begin, qint64 end, const WallClock &clock, int minutes)
{
    QList<qint64> out;
    for (qint64 x = begin + kMinuteMs; x <= end; x += kMinuteMs) {
        const qint64 shown = clock.localMs(x);
        if (onGrid(shown, minutes)) {
            out.append(x);
            continue;
        }
        // Forward: the clock would have gone on from here; it shows `shown` instead.
        for (qint64 v = clock.localMs(x - kMinuteMs) + kMinuteMs; v < shown; v += kMinuteMs) {
            if (onGrid(v, minutes)) {
                out.append(x);
                break;
            }
        }
    }
    return out;
}

// "60x25 11x1": file lengths in real minutes, and how many files have each.
QMap<qint64, int> parseLengths(const QString &text)
{
    QMap<qint64, int> out;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char('x'));
        out[f.value(0).toLongLong()] += f.value(1).toInt();
    }
    return out;
}

QString describe(const QMap<qint64, int> &lengths)
{
    QStringList parts;
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        parts << QStringLiteral("%1x%2").arg(it.key()).arg(it.value());
    return parts.join(QLatin1Char(' '));
}

struct Reading
{
    qint64 wallAdvanceMs = 0;
    qint64 monotonicAdvanceMs = 0;
    qint64 expectedStep = 0;
    bool resetBefore = false;
};

} // namespace

Q_DECLARE_METATYPE(Reading)
Q_DECLARE_METATYPE(QList<Reading>)

class SplitPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void day_data();
    void day();
    void next_data();
    void next();
    void clockSteps_data();
    void clockSteps();
};

void SplitPlanTest::day_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<bool>("local");
    // Aligned: the real length of every file of the day, counted by hand from the wall clock.
    QTest::addColumn<QString>("lengths");
    // Files whose name was taken by an earlier one that day and get "_01".
    QTest::addColumn<int>("repeats");

    struct Day
    {
        const char *label;
        QByteArray zone;
        QDate date;
        // Per split length: aligned file lengths and repeats, unaligned repeats.
        QMap<int, std::tuple<QString, int, int>> expect;
    };
    // 25 hours: 02:00-02:59 twice. 23 hours: no 02:00-02:59. A 7-minute grid ends at 23:55.
    const std::tuple<QString, int, int> plain60{QStringLiteral("60x24"), 0, 0};
    const std::tuple<QString, int, int> plain30{QStringLiteral("30x48"), 0, 0};
    const std::tuple<QString, int, int> plain1{QStringLiteral("1x1440"), 0, 0};
    const std::tuple<QString, int, int> plain45{QStringLiteral("45x32"), 0, 0};
    // The day's last 7-minute file ends at 00:02 of the next, on the old day's grid.
    const std::tuple<QString, int, int> plain7{QStringLiteral("7x206"), 0, 0};
    const QList<Day> days = {
        {"Berlin autumn",
         "Europe/Berlin",
         QDate(2026, 10, 25),
         {{60, {QStringLiteral("60x25"), 1, 1}},
          {30, {QStringLiteral("30x50"), 2, 2}},
          {1, {QStringLiteral("1x1500"), 60, 60}},
          // 02:15 summer time to 02:15 winter time: the clock never shows 03:00 summer time.
          {45, {QStringLiteral("45x32 60x1"), 1, 0}},
          // 02:55 summer time to 02:06 winter time.
          {7, {QStringLiteral("7x213 11x1"), 8, 0}}}},
        {"Berlin spring",
         "Europe/Berlin",
         QDate(2026, 3, 29),
         {{60, {QStringLiteral("60x23"), 0, 0}},
          {30, {QStringLiteral("30x46"), 0, 0}},
          {1, {QStringLiteral("1x1380"), 0, 0}},
          // 01:30 winter time to 03:00 summer time.
          {45, {QStringLiteral("45x30 30x1"), 0, 0}},
          // 01:59 to 03:00 (over the grid), then 03:02.
          {7, {QStringLiteral("7x197 1x1 2x1"), 0, 0}}}},
        {"Tokyo",
         "Asia/Tokyo",
         QDate(2026, 10, 25),
         {{60, plain60}, {30, plain30}, {1, plain1}, {45, plain45}, {7, plain7}}},
        // Back at midnight: 23:00-23:59 twice.
        {"Santiago autumn",
         "America/Santiago",
         QDate(2026, 4, 4),
         {{60, {QStringLiteral("60x25"), 1, 1}},
          {30, {QStringLiteral("30x50"), 2, 2}},
          {1, {QStringLiteral("1x1500"), 60, 60}},
          {45, {QStringLiteral("45x32 60x1"), 1, 0}},
          {7, {QStringLiteral("7x213 11x1"), 8, 0}}}},
        // Forward at midnight: the day ends at 01:00 of the next one, over 00:02.
        {"Santiago spring",
         "America/Santiago",
         QDate(2026, 9, 5),
         {{60, plain60},
          {30, plain30},
          {1, plain1},
          {45, plain45},
          {7, {QStringLiteral("7x205 5x1"), 0, 0}}}},
    };
    for (const Day &d : days) {
        for (auto it = d.expect.cbegin(); it != d.expect.cend(); ++it) {
            const auto &[lengths, repeatsAligned, repeatsPlain] = it.value();
            for (const bool aligned : {true, false}) {
                for (const bool local : {false, true}) {
                    QTest::addRow("%s, %d min, %s, %s", d.label, it.key(),
                                  aligned ? "aligned" : "unaligned", local ? "local time" : "zone")
                        << d.zone << d.date << it.key() << aligned << local
                        << (aligned ? lengths : QString())
                        << (aligned ? repeatsAligned : repeatsPlain);
                }
            }
        }
    }
}

void SplitPlanTest::day()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(int, minutes);
    QFETCH(bool, aligned);
    QFETCH(bool, local);
    QFETCH(QString, lengths);
    QFETCH(int, repeats);

    // Zone rows run under another TZ: the plan must follow the datetime's zone, not the process's.
    const TzScope tz(local ? zone : QByteArray("Pacific/Auckland"));
    const QTimeZone tzone(zone);
    QVERIFY(tzone.isValid());
    const qint64 begin = date.startOfDay(tzone).toMSecsSinceEpoch();
    const qint64 end = date.addDays(1).startOfDay(tzone).toMSecsSinceEpoch();

    const WallClock clock(tzone, begin, end);

    QList<qint64> splits;
    bool sameSpec = true;
    QDateTime now = represent(begin, tzone, local);
    QCOMPARE(now.offsetFromUtc() * 1000, clock.offsetMs(begin));
    while (now.toMSecsSinceEpoch() < end) {
        const QDateTime next = splitplan::nextSplit(now, minutes, aligned);
        // Messages only on failure: the day has up to 1500 splits.
        if (!(next > now)) {
            QFAIL(qPrintable(
                QStringLiteral("%1 after %2")
                    .arg(next.toString(Qt::ISODateWithMs), now.toString(Qt::ISODateWithMs))));
        }
        sameSpec = sameSpec && next.timeSpec() == now.timeSpec();
        splits.append(next.toMSecsSinceEpoch());
        now = next;
    }

    if (aligned) {
        QList<qint64> expected = gridInstants(begin, end, clock, minutes);
        // A length that does not divide the day: its last file runs on to the old day's next
        // grid point, unless the clock jumps over that.
        const qint64 carryMs = (minutes - 1440 % minutes) % minutes * kMinuteMs;
        if (carryMs > 0 && !expected.isEmpty() && expected.last() == end &&
            onGrid(clock.localMs(end), 1440))
            expected.last() = end + carryMs;
        for (int i = 0; i < qMin(splits.size(), expected.size()); ++i) {
            if (splits[i] != expected[i]) {
                QFAIL(qPrintable(QStringLiteral("split %1 at %2, the clock says %3")
                                     .arg(i)
                                     .arg(QDateTime::fromMSecsSinceEpoch(splits[i], tzone)
                                              .toString(Qt::ISODateWithMs),
                                          QDateTime::fromMSecsSinceEpoch(expected[i], tzone)
                                              .toString(Qt::ISODate))));
            }
        }
        QCOMPARE(splits.size(), expected.size());

        QMap<qint64, int> real;
        qint64 from = begin;
        for (const qint64 s : splits) {
            if ((s - from) % kMinuteMs != 0)
                QFAIL("a file of no whole number of minutes");
            ++real[(s - from) / kMinuteMs];
            from = s;
        }
        QCOMPARE(describe(real), describe(parseLengths(lengths)));
    } else {
        QMap<qint64, int> gaps;
        qint64 from = begin;
        for (const qint64 s : splits) {
            ++gaps[s - from];
            from = s;
        }
        QCOMPARE(gaps.firstKey(), minutes * kMinuteMs);
        QCOMPARE(gaps.size(), 1);
    }

    // Names from the local start of each file (whole seconds); a taken name gets "_01",
    // "_02"... Counted by the second the name shows, formatted only to report.
    QHash<qint64, int> taken;
    int suffixed = 0;
    QList<qint64> starts{begin};
    starts.append(splits);
    starts.removeLast();
    for (const qint64 s : starts) {
        const qint64 shown = floorDiv(clock.localMs(s), 1000) * 1000;
        const int n = taken[shown]++;
        if (n > 1) {
            QFAIL(qPrintable(WallClock::name(shown) +
                             QStringLiteral("_%1.wav").arg(n, 2, 10, QLatin1Char('0'))));
        }
        suffixed += n > 0;
    }
    QCOMPARE(suffixed, repeats);
    // In the caller's representation: local time stays local time.
    QVERIFY(sameSpec);
}

void SplitPlanTest::next_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<QString>("expected"); // empty: no split

    struct Case
    {
        const char *label;
        QByteArray zone;
        const char *now;
        int minutes;
        bool aligned;
        const char *expected;
    };
    const QList<Case> cases = {
        {"Berlin autumn, 02:59:20 summer time", "Europe/Berlin", "2026-10-25T02:59:20+02:00", 60,
         true, "2026-10-25T02:00:00+01:00"},
        {"Berlin autumn, 02:00 summer time", "Europe/Berlin", "2026-10-25T02:00:00+02:00", 60, true,
         "2026-10-25T02:00:00+01:00"},
        {"Berlin autumn, 02:00 winter time", "Europe/Berlin", "2026-10-25T02:00:00+01:00", 60, true,
         "2026-10-25T03:00:00+01:00"},
        {"Berlin autumn, 30 min", "Europe/Berlin", "2026-10-25T02:30:00+02:00", 30, true,
         "2026-10-25T02:00:00+01:00"},
        {"Berlin autumn, 45 min over the change", "Europe/Berlin", "2026-10-25T02:15:00+02:00", 45,
         true, "2026-10-25T02:15:00+01:00"},
        {"Berlin autumn, unaligned", "Europe/Berlin", "2026-10-25T02:30:00+02:00", 60, false,
         "2026-10-25T02:30:00+01:00"},
        {"Berlin spring, 01:00", "Europe/Berlin", "2026-03-29T01:00:00+01:00", 60, true,
         "2026-03-29T03:00:00+02:00"},
        {"Berlin spring, a millisecond before", "Europe/Berlin", "2026-03-29T01:59:59.999+01:00",
         60, true, "2026-03-29T03:00:00+02:00"},
        {"Berlin spring, 03:00", "Europe/Berlin", "2026-03-29T03:00:00+02:00", 60, true,
         "2026-03-29T04:00:00+02:00"},
        {"Berlin spring, 7 min over the grid", "Europe/Berlin", "2026-03-29T01:59:00+01:00", 7,
         true, "2026-03-29T03:00:00+02:00"},
        {"Berlin spring, 7 min after the change", "Europe/Berlin", "2026-03-29T03:00:00+02:00", 7,
         true, "2026-03-29T03:02:00+02:00"},
        {"Berlin spring, 240 min short of the grid", "Europe/Berlin", "2026-03-29T00:00:00+01:00",
         240, true, "2026-03-29T04:00:00+02:00"},
        {"Berlin spring, unaligned", "Europe/Berlin", "2026-03-29T01:30:00+01:00", 60, false,
         "2026-03-29T03:30:00+02:00"},
        {"Berlin, a day", "Europe/Berlin", "2026-10-25T12:00:00+01:00", 1440, true,
         "2026-10-26T00:00:00+01:00"},
        {"Berlin, more than a day", "Europe/Berlin", "2026-10-25T00:00:00+02:00", 2000, true,
         "2026-10-26T09:20:00+01:00"},
        {"Berlin, more than two days", "Europe/Berlin", "2026-10-25T00:00:00+02:00", 3000, true,
         "2026-10-27T02:00:00+01:00"},
        {"Berlin, just past the grid", "Europe/Berlin", "2026-07-01T10:15:00.001+02:00", 15, true,
         "2026-07-01T10:30:00+02:00"},
        {"Berlin, on the grid", "Europe/Berlin", "2026-07-01T10:15:00+02:00", 15, true,
         "2026-07-01T10:30:00+02:00"},
        {"Berlin, no split", "Europe/Berlin", "2026-07-01T10:15:00+02:00", 0, true, ""},
        {"Berlin, negative", "Europe/Berlin", "2026-07-01T10:15:00+02:00", -5, false, ""},
        {"Tokyo, to midnight", "Asia/Tokyo", "2026-10-25T23:59:30+09:00", 60, true,
         "2026-10-26T00:00:00+09:00"},
        {"Tokyo, 7 min, the last file of the day ends on its grid", "Asia/Tokyo",
         "2026-10-25T23:55:00+09:00", 7, true, "2026-10-26T00:02:00+09:00"},
        {"Tokyo, 7 min, the new day's grid takes over", "Asia/Tokyo", "2026-10-26T00:02:00+09:00",
         7, true, "2026-10-26T00:07:00+09:00"},
        {"Tokyo, 7 min, from midnight", "Asia/Tokyo", "2026-10-26T00:00:00+09:00", 7, true,
         "2026-10-26T00:07:00+09:00"},
        {"Santiago, back at midnight", "America/Santiago", "2026-04-04T23:30:00-03:00", 60, true,
         "2026-04-04T23:00:00-04:00"},
        {"Santiago, back at midnight, 45 min", "America/Santiago", "2026-04-04T23:15:00-03:00", 45,
         true, "2026-04-04T23:15:00-04:00"},
        {"Santiago, the repeated hour", "America/Santiago", "2026-04-04T23:00:00-04:00", 60, true,
         "2026-04-05T00:00:00-04:00"},
        {"Santiago, forward at midnight", "America/Santiago", "2026-09-05T23:30:00-04:00", 60, true,
         "2026-09-06T01:00:00-03:00"},
        {"Santiago, forward at midnight, 45 min", "America/Santiago", "2026-09-05T23:15:00-04:00",
         45, true, "2026-09-06T01:00:00-03:00"},
        {"Santiago, from the change", "America/Santiago", "2026-09-06T01:00:00-03:00", 45, true,
         "2026-09-06T01:30:00-03:00"},
        {"Lord Howe, half an hour forward", "Australia/Lord_Howe", "2026-10-04T01:45:00+10:30", 60,
         true, "2026-10-04T02:30:00+11:00"},
        {"Lord Howe, half an hour back onto the grid", "Australia/Lord_Howe",
         "2026-04-05T01:45:00+11:00", 30, true, "2026-04-05T01:30:00+10:30"},
        {"Lord Howe, half an hour back", "Australia/Lord_Howe", "2026-04-05T01:45:00+11:00", 60,
         true, "2026-04-05T02:00:00+10:30"},
    };
    for (const Case &c : cases) {
        for (const bool local : {false, true}) {
            QTest::addRow("%s, %s", c.label, local ? "local time" : "zone")
                << c.zone << local << QString::fromLatin1(c.now) << c.minutes << c.aligned
                << QString::fromLatin1(c.expected);
        }
    }
}

void SplitPlanTest::next()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, local);
    QFETCH(QString, now);
    QFETCH(int, minutes);
    QFETCH(bool, aligned);
    QFETCH(QString, expected);

    const TzScope tz(local ? zone : QByteArray("Pacific/Auckland"));
    const QDateTime given = QDateTime::fromString(now, Qt::ISODateWithMs);
    QVERIFY(given.isValid());
    const QDateTime from = represent(given.toMSecsSinceEpoch(), QTimeZone(zone), local);
    // The row's offset is the one the zone has then.
    QCOMPARE(from.offsetFromUtc(), given.offsetFromUtc());

    const QDateTime next = splitplan::nextSplit(from, minutes, aligned);
    if (expected.isEmpty()) {
        QVERIFY(!next.isValid());
        return;
    }
    const QDateTime want = QDateTime::fromString(expected, Qt::ISODateWithMs);
    // The wall clock shown, and which of its readings (a repeated hour) it is.
    const QString shown = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    QCOMPARE(next.toString(shown), want.toString(shown));
    QCOMPARE(next.offsetFromUtc(), want.offsetFromUtc());
    QCOMPARE(next.toMSecsSinceEpoch(), want.toMSecsSinceEpoch());
    QCOMPARE(next.timeSpec(), from.timeSpec());
}

void SplitPlanTest::clockSteps_data()
{
    QTest::addColumn<QList<Reading>>("readings");
    constexpr qint64 kHour = 3600 * 1000;
    constexpr qint64 kTick = 200; // between readings, as the recorder's blocks come

    QTest::newRow("forward 1 h") << QList<Reading>{
        {kTick, kTick, 0}, {kHour + kTick, kTick, kHour}, {kTick, kTick, 0}};
    QTest::newRow("back 1 h") << QList<Reading>{
        {kTick, kTick, 0}, {-kHour + kTick, kTick, -kHour}, {kTick, kTick, 0}};
    QTest::newRow("forward 10 s") << QList<Reading>{{10000 + kTick, kTick, 10000}};
    QTest::newRow("back 10 s") << QList<Reading>{{-10000 + kTick, kTick, -10000}};
    QTest::newRow("just over the threshold") << QList<Reading>{{3001 + kTick, kTick, 3001}};
    QTest::newRow("jitter under the threshold") << QList<Reading>{{2900 + kTick, kTick, 0},
                                                                  {-2900 + kTick, kTick, 0},
                                                                  {3000 + kTick, kTick, 0},
                                                                  {-3000 + kTick, kTick, 0},
                                                                  {kTick, 2 * kTick, 0}};
    // Two small corrections in a row are two small corrections, not one large one.
    QTest::newRow("small corrections")
        << QList<Reading>{{2000 + kTick, kTick, 0}, {2000 + kTick, kTick, 0}};
    // 500 ppm over three hours without a reading is 5.4 s.
    QTest::newRow("slew over a long gap") << QList<Reading>{{3 * kHour + 5000, 3 * kHour, 0}};
    QTest::newRow("step after a long gap") << QList<Reading>{{3 * kHour + kHour, 3 * kHour, kHour}};
    // The recorder's clock reads local time; summer time ending is one second of UTC.
    const qint64 summer =
        QDateTime::fromString(QStringLiteral("2026-10-25T02:59:59+02:00"), Qt::ISODate)
            .toMSecsSinceEpoch();
    const qint64 winter =
        QDateTime::fromString(QStringLiteral("2026-10-25T02:00:00+01:00"), Qt::ISODate)
            .toMSecsSinceEpoch();
    QTest::newRow("summer time ends") << QList<Reading>{{winter - summer, 1000, 0}};
    QTest::newRow("reset forgets the last reading")
        << QList<Reading>{{kTick, kTick, 0}, {kHour, kTick, 0, true}, {kTick, kTick, 0}};
}

void SplitPlanTest::clockSteps()
{
    QFETCH(QList<Reading>, readings);
    ClockStepDetector detector;
    qint64 wallMs =
        QDateTime(QDate(2026, 10, 25), QTime(0, 59), QTimeZone::utc()).toMSecsSinceEpoch();
    qint64 monotonicMs = 12345;
    QCOMPARE(detector.feed(wallMs, monotonicMs), 0);
    for (int i = 0; i < readings.size(); ++i) {
        const Reading &r = readings[i];
        if (r.resetBefore)
            detector.reset();
        wallMs += r.wallAdvanceMs;
        monotonicMs += r.monotonicAdvanceMs;
        const qint64 step = detector.feed(wallMs, monotonicMs);
        QVERIFY2(step == r.expectedStep,
                 qPrintable(QStringLiteral("reading %1: %2").arg(i).arg(step)));
    }
}

QTEST_GUILESS_MAIN(SplitPlanTest)
#include "tst_splitplan.moc"
