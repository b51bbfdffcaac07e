/*
 * Groups a list of records by wall-clock day and renders the result as JSON. rebuild has to run
 * first: it keeps a pointer to the caller's list, fills the day vector in date order and empties
 * two caches, which daysJson and recordById fill again on demand. Days hold positions in that
 * list, not copies, so dayJson goes back through it to reach the records. The static helpers
 * convert file names, ids and times and need no rebuild.
 */
#include "web/dayindex.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace {

constexpr qint64 kDayMs = 24 * 3600 * 1000;
// A record claims no more days than this (a damaged length must not fill the index).
constexpr qint64 kMaxDays = 31;

// Milliseconds of the wall clock since the Julian day 0: no time-zone lookup.
qint64 wallMs(const QDateTime &t)
{
    // Every day counts as exactly kDayMs here, even when the clocks change, so dividing by kDayMs
    // gives the Julian day back.
    return t.date().toJulianDay() * kDayMs + t.time().msecsSinceStartOfDay();
}

} // namespace

// Places each dated record on the wall clock, sorts by start if needed, then spreads each record
// over the days it touches. For a record in progress the days and seconds are those of this call's
// now.
void DayIndex::rebuild(const QList<RecordInfo> &records, const QDateTime &now)
{
    m_records = &records;
    // Made when first asked for: most changes are followed by no request at all.
    m_byName.clear();
    m_daysJson.clear();

    struct Placed
    {
        qint64 startMs;
        qint64 endMs;
        // Position in the caller's list, kept because sorting loses it.
        int index;
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(records.size()));
    const qint64 nowMs = wallMs(now);
    bool sorted = true;
    for (int i = 0; i < records.size(); ++i) {
        const RecordInfo &r = records.at(i);
        // A record without a start belongs to no day, though recordById still finds it.
        if (!r.start.isValid())
            continue;
        const qint64 start = wallMs(r.start);
        qint64 end = start + std::max<qint64>(0, r.durationMs);
        if (r.inProgress)
            end = std::max(end, nowMs);
        // Bounds the day loop below. A start at noon can still touch 32 dates, as 31 times 24
        // hours end at noon.
        end = std::min(end, start + kMaxDays * kDayMs);
        sorted = sorted && (placed.empty() || placed.back().startMs <= start);
        placed.push_back({start, end, i});
    }
    // The catalogue is nearly always in start order already.
    if (!sorted) {
        // Stable, so records with equal starts keep the list's order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed &a, const Placed &b) { return a.startMs < b.startMs; });
    }

    // Inserting into a map does not move its other entries, so last stays valid, and walking it
    // yields the date order that day() searches by.
    std::map<qint64, Day> days;
    // Records come in start order, most in the day of the one before.
    qint64 lastKey = std::numeric_limits<qint64>::min();
    Day *last = nullptr;
    for (const Placed &p : placed) {
        const qint64 firstDay = p.startMs / kDayMs;
        // The end is exclusive: a record ending exactly at midnight does not enter the next day.
        // The max keeps an empty record that starts at midnight in its own day, where the - 1
        // alone would give the day before.
        const qint64 lastDay = std::max(firstDay, (p.endMs - 1) / kDayMs);
        for (qint64 d = firstDay; d <= lastDay; ++d) {
            if (d != lastKey || !last) {
                last = &days[d];
                lastKey = d;
                if (!last->date.isValid())
                    last->date = QDate::fromJulianDay(d);
            }
            Day &day = *last;
            ++day.records;
            // Clips the record to day d: one from 23:30 to 00:45 adds 1800 s to the first day and
            // 2700 s to the second.
            const qint64 from = std::max(p.startMs, d * kDayMs);
            const qint64 to = std::min(p.endMs, (d + 1) * kDayMs);
            day.seconds += std::max<qint64>(0, to - from);
            day.indices.push_back(p.index);
        }
    }
    m_days.clear();
    m_days.reserve(days.size());
    for (auto &entry : days) {
        // The sum is in milliseconds until here. Dividing once per day keeps the fractions: two
        // records of 1.5 s count as 3 s, not 2.
        entry.second.seconds /= 1000;
        m_days.push_back(std::move(entry.second));
    }
}

const QByteArray &DayIndex::daysJson() const
{
    // Built text is never empty, at least {"days":[]}, so an empty cache means not built since the
    // rebuild.
    if (m_daysJson.isEmpty()) {
        QJsonArray list;
        for (const Day &day : m_days) {
            list.append(QJsonObject{{QStringLiteral("date"), day.date.toString(Qt::ISODate)},
                                    {QStringLiteral("records"), day.records},
                                    {QStringLiteral("seconds"), day.seconds}});
        }
        m_daysJson = QJsonDocument(QJsonObject{{QStringLiteral("days"), list}})
                         .toJson(QJsonDocument::Compact);
    }
    return m_daysJson;
}

// The pointer lasts until the next rebuild; null means no record touches the date.
const DayIndex::Day *DayIndex::day(const QDate &date) const
{
    const auto it = std::lower_bound(m_days.begin(), m_days.end(), date,
                                     [](const Day &d, const QDate &x) { return d.date < x; });
    return it != m_days.end() && it->date == date ? &*it : nullptr;
}

// The result points into the caller's list and is good only while that list stays unchanged. Null
// before the first rebuild, for a malformed id and for an unknown name.
const RecordInfo *DayIndex::recordById(const QString &id) const
{
    if (!m_records)
        return nullptr;
    const QString name = fileNameOfId(id);
    if (name.isEmpty() || !ArchiveIndex::isPlainFileName(name))
        return nullptr;
    // Of records sharing a file name, the last in the list wins, since insert replaces the earlier
    // position.
    if (m_byName.isEmpty() && !m_records->isEmpty()) {
        m_byName.reserve(m_records->size());
        for (int i = 0; i < m_records->size(); ++i)
            m_byName.insert(m_records->at(i).fileName, i);
    }
    const auto it = m_byName.constFind(name);
    if (it == m_byName.cend() || *it >= m_records->size())
        return nullptr;
    return &m_records->at(*it);
}

// Works in epoch time, unlike rebuild, so a day of 23 or 25 hours has its true length when gaps
// are sought.
QJsonObject DayIndex::dayJson(const QDate &date, const QDateTime &now) const
{
    QJsonArray records;
    // Covered stretches as epoch milliseconds, in start order.
    std::vector<std::pair<qint64, qint64>> covered;
    if (const Day *d = day(date); d && m_records) {
        for (int i : d->indices) {
            // A list changed without a rebuild is not read past its end.
            if (i >= m_records->size())
                continue;
            const RecordInfo &r = m_records->at(i);
            records.append(recordJson(r, now));
            covered.push_back({r.start.toMSecsSinceEpoch(), endOf(r, now).toMSecsSinceEpoch()});
        }
    }
    // The indices are in wall-clock order, which can differ from epoch order in the hour repeated
    // when clocks go back.
    std::sort(covered.begin(), covered.end());
    const qint64 dayStart = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
    qint64 dayEnd = QDateTime(date.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    // For a future date this puts dayEnd before dayStart, and no gap is reported.
    dayEnd = std::min(dayEnd, now.toMSecsSinceEpoch());
    QJsonArray gaps;
    auto gap = [&gaps](qint64 from, qint64 to) {
        // isoTime writes whole seconds, so stretches shorter than one are left out.
        if (to - from < 1000)
            return;
        gaps.append(
            QJsonObject{{QStringLiteral("start"), isoTime(QDateTime::fromMSecsSinceEpoch(from))},
                        {QStringLiteral("end"), isoTime(QDateTime::fromMSecsSinceEpoch(to))}});
    };
    // The end of what is covered so far. With records 01:00-03:00 and 02:00-02:30, the first gap
    // is 00:00-01:00, at moves to 03:00, and the max keeps it there after the second record.
    qint64 at = dayStart;
    for (const auto &[from, to] : covered) {
        if (at >= dayEnd)
            break;
        if (from > at)
            gap(at, std::min(from, dayEnd));
        at = std::max(at, to);
    }
    if (at < dayEnd)
        gap(at, dayEnd);
    return QJsonObject{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                       {QStringLiteral("records"), records},
                       {QStringLiteral("gaps"), gaps}};
}

QString DayIndex::idOf(const RecordInfo &record)
{
    return QString::fromLatin1(record.fileName.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                                 QByteArray::OmitTrailingEquals));
}

QString DayIndex::fileNameOfId(const QString &id)
{
    if (id.isEmpty() || id.size() > 1024)
        return QString();
    // Checked before toLatin1, which cannot represent every character. Padding "=" is refused too,
    // as idOf writes none.
    for (QChar c : id) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                        c == QLatin1Char('_');
        if (!ok)
            return QString();
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    return QString::fromUtf8(*decoded);
}

// For a record in progress the later of its stored end and now, so the end never falls before
// start plus length.
QDateTime DayIndex::endOf(const RecordInfo &record, const QDateTime &now)
{
    QDateTime end = record.start.addMSecs(std::max<qint64>(0, record.durationMs));
    if (record.inProgress && end < now)
        end = now;
    return end;
}

// Goes by the suffix alone, in any letter case; the file is not opened.
QByteArray DayIndex::mimeOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("wav"))
        return "audio/wav";
    if (suffix == QLatin1String("mp3"))
        return "audio/mpeg";
    if (suffix == QLatin1String("ogg"))
        return "audio/ogg";
    if (suffix == QLatin1String("opus"))
        return "audio/ogg; codecs=opus";
    if (suffix == QLatin1String("flac"))
        return "audio/flac";
    if (suffix == QLatin1String("m4a") || suffix == QLatin1String("aac"))
        return "audio/mp4";
    return "application/octet-stream";
}

QString DayIndex::isoTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    // Always the offset, "+00:00" included (the ISO form would write "Z" for UTC).
    const int offset = time.offsetFromUtc();
    // The sign is written apart, so both fields come from the absolute value: -12600 s gives 210
    // minutes and "-03:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QJsonObject DayIndex::recordJson(const RecordInfo &r, const QDateTime &now)
{
    // The id's alphabet needs no escaping in a URL path.
    const QString id = idOf(r);
    const QString url = QStringLiteral("/api/records/") + id + QStringLiteral("/audio");
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("file"), r.fileName},
        {QStringLiteral("start"), isoTime(r.start)},
        {QStringLiteral("end"), isoTime(r.start.isValid() ? endOf(r, now) : QDateTime())},
        {QStringLiteral("durationMs"), r.durationMs},
        {QStringLiteral("bytes"), r.bytes},
        {QStringLiteral("codec"), QFileInfo(r.fileName).suffix().toLower()},
        {QStringLiteral("mime"), QString::fromLatin1(mimeOf(r.fileName))},
        {QStringLiteral("inProgress"), r.inProgress},
        {QStringLiteral("url"), url},
        {QStringLiteral("download"), url + QStringLiteral("?download=1")},
    };
}
