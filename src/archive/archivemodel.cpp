/*
 * Shows the catalogue of recordings as a table and lets a view sort it and narrow it to a time
 * range. reload() copies the index's list, and cell texts, sort keys and text ranks are all taken
 * from that copy until the next reload. Keys and ranks run parallel to the copied list and are
 * built on first use, so replacing the list must also drop them within the same model reset. The
 * range filter reads these cached numbers directly when its source is an ArchiveModel and goes
 * through the item roles otherwise.
 */
#include "archive/archivemodel.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>

#include "archive/epochconverter.h"

namespace {

// Sort key of an unknown start or end: before every known one.
constexpr qint64 kUnknown = std::numeric_limits<qint64>::min();

// Invalid when the start or the length is unknown; the Stopped column then shows a dash and
// EndRole passes the invalid value on.
QDateTime endOf(const RecordInfo &r)
{
    if (r.durationMs < 1 || !r.start.isValid())
        return {};
    return r.start.addMSecs(r.durationMs);
}

// Guards the upper end only, which is enough because keys() passes lengths of 1 or more. The test
// subtracts because signed overflow is undefined: with a 5 below the maximum and b = 10, a is
// greater than max - 10, so the maximum is returned.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
        return std::numeric_limits<qint64>::max();
    return a + b;
}

} // namespace

ArchiveModel::ArchiveModel(ArchiveIndex *index, QObject *parent)
    : QAbstractTableModel(parent), m_index(index),
      m_recordingIcon(QStringLiteral(":/icons/recording.svg")),
      m_audioIcon(QStringLiteral(":/icons/audio.svg"))
{
    if (index) {
        connect(index, &ArchiveIndex::changed, this, &ArchiveModel::reload);
        reload();
    }
}

void ArchiveModel::reload()
{
    beginResetModel();
    // m_index is a QPointer, so an index destroyed in the meantime reads as null and leaves an
    // empty table.
    m_records = m_index ? m_index->records() : QList<RecordInfo>();
    // The caches must be dropped before endResetModel(): its signal lets an attached proxy read
    // the model again, and old keys would then be looked up with new row numbers.
    m_keys.clear();
    m_keysValid = false;
    m_fileRanks.valid = false;
    m_pathRanks.valid = false;
    endResetModel();
}

int ArchiveModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_records.size());
}

int ArchiveModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArchiveModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_records.size())
        return {};
    const RecordInfo &r = m_records.at(index.row());
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case DateColumn:
            return r.start.isValid() ? QLocale().toString(r.start.date(), QLocale::ShortFormat)
                                     : QString();
        case StartedColumn:
            return r.start.isValid() ? QLocale().toString(r.start.time(), QLocale::ShortFormat)
                                     : QString();
        case StoppedColumn: {
            const QDateTime end = endOf(r);
            return end.isValid() ? QLocale().toString(end.time(), QLocale::ShortFormat) : tr("-");
        }
        case LengthColumn:
            return formatDuration(r.durationMs);
        case FileColumn:
            return r.fileName;
        case PathColumn:
            return r.path;
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (column == DateColumn)
            return r.inProgress ? m_recordingIcon : m_audioIcon;
        return {};
    case Qt::ToolTipRole:
        return QStringLiteral("%1\n%2\n%3")
            .arg(r.path, formatDuration(r.durationMs),
                 QLocale().formattedDataSize(r.bytes, 2, QLocale::DataSizeIecFormat));
    case Qt::TextAlignmentRole:
        if (column == LengthColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case PathRole:
        return r.path;
    case StartRole:
        return r.start;
    case EndRole:
        return endOf(r);
    case DurationRole:
        return r.durationMs;
    case SortRole:
        switch (column) {
        case DateColumn:
        case StartedColumn:
            return startKey(index.row());
        case StoppedColumn:
            return endKey(index.row());
        case LengthColumn:
            return r.durationMs;
        // Text columns sort by what they display. The call goes one level deep, since DisplayRole
        // does not lead back here.
        default:
            return data(index, Qt::DisplayRole);
        }
    default:
        return {};
    }
}

QVariant ArchiveModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return tr("Date");
    case StartedColumn:
        return tr("Started");
    case StoppedColumn:
        return tr("Stopped");
    case LengthColumn:
        return tr("Length");
    case FileColumn:
        return tr("File");
    case PathColumn:
        return tr("Path");
    default:
        return {};
    }
}

RecordInfo ArchiveModel::recordAt(int row) const
{
    if (row < 0 || row >= m_records.size())
        return {};
    return m_records.at(row);
}

QString ArchiveModel::formatDuration(qint64 ms)
{
    // A negative length (unknown, or a hand-edited catalogue) reads as nothing recorded.
    if (ms < 0)
        ms = 0;
    // Each unit is the total count less what the larger unit already covers. For 3725000 ms: 1
    // hour, 62 - 60 = 2 minutes, 3725 - 62 * 60 = 5 seconds, giving "1:02:05".
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 - hours * 60;
    const qint64 seconds = ms / 1000 - (ms / 60000) * 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

// Holds one entry per record in list order, so a model row is a direct index. The returned
// reference is good until reload() clears the vector.
const std::vector<ArchiveModel::Keys> &ArchiveModel::keys() const
{
    if (m_keysValid)
        return m_keys;
    m_keys.clear();
    m_keys.reserve(size_t(m_records.size()));
    EpochConverter epoch;
    for (const RecordInfo &r : m_records) {
        // An unknown start leaves the end unknown too, even when the length is known. The length
        // is stored as it is, so unknown ones (0 or less) sort before known ones.
        Keys k{kUnknown, kUnknown, r.durationMs};
        if (r.start.isValid()) {
            k.start = epoch.toEpochMs(r.start);
            if (r.durationMs >= 1)
                k.end = saturatingAdd(k.start, r.durationMs);
        }
        m_keys.push_back(k);
    }
    m_keysValid = true;
    return m_keys;
}

// Sorts the rows by text once and numbers them, so that a later view sort compares two integers
// instead of two strings. Any column other than PathColumn is ranked by file name.
const std::vector<int> &ArchiveModel::textRanks(int column, Qt::CaseSensitivity cs,
                                                bool localeAware) const
{
    const bool byPath = column == PathColumn;
    TextRanks &t = byPath ? m_pathRanks : m_fileRanks;
    // One result is kept per text column. Asking with another case or locale setting rebuilds it
    // in place, which also changes what an earlier returned reference shows.
    if (t.valid && t.cs == cs && t.localeAware == localeAware)
        return t.ranks;

    const auto text = [&](int row) -> const QString & {
        return byPath ? m_records.at(row).path : m_records.at(row).fileName;
    };
    const auto compare = [&](int a, int b) {
        return localeAware ? QString::localeAwareCompare(text(a), text(b))
                           : QString::compare(text(a), text(b), cs);
    };
    const auto less = [&](int a, int b) { return compare(a, b) < 0; };

    std::vector<int> order(size_t(m_records.size()));
    std::iota(order.begin(), order.end(), 0);
    // A rescan lists the files by name, so the list is usually in order: one pass tells.
    if (!std::is_sorted(order.begin(), order.end(), less))
        std::sort(order.begin(), order.end(), less);
    t.ranks.assign(order.size(), 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The rank steps up only where the text differs from its predecessor. Names "b", "a", "b"
        // are ordered as row 1, then rows 0 and 2, and get ranks 1, 0, 1; equal names therefore
        // compare as neither less.
        if (i > 0 && compare(order[i - 1], order[i]) != 0)
            ++rank;
        t.ranks[size_t(order[i])] = rank;
    }
    t.cs = cs;
    t.localeAware = localeAware;
    t.valid = true;
    return t.ranks;
}

// A row out of range answers like an unknown start, so callers need no check of their own.
qint64 ArchiveModel::startKey(int row) const
{
    if (row < 0 || row >= m_records.size())
        return kUnknown;
    return keys()[size_t(row)].start;
}

qint64 ArchiveModel::endKey(int row) const
{
    if (row < 0 || row >= m_records.size())
        return kUnknown;
    return keys()[size_t(row)].end;
}

ArchiveRangeFilter::ArchiveRangeFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The base class comparison uses this role when lessThan() falls back to it; lessThan() takes
    // the cached keys only while the role is still this one.
    setSortRole(ArchiveModel::SortRole);
}

void ArchiveRangeFilter::setSourceModel(QAbstractItemModel *model)
{
    // Known before the base class filters and sorts the new source.
    m_archive = qobject_cast<ArchiveModel *>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void ArchiveRangeFilter::setRange(const QDateTime &from, const QDateTime &to)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    // From Qt 6.10 the change is announced before the fields read by filterAcceptsRow() are
    // touched; earlier releases filter again afterwards through invalidateFilter().
    beginFilterChange();
#endif
    m_from = from;
    m_to = to;
    m_active = from.isValid() && to.isValid();
    if (m_active) {
        // Converted once here so that filtering compares plain integers per row. Without a valid
        // range the old numbers stay, and filterAcceptsRow() returns before reading them.
        m_fromMs = from.toMSecsSinceEpoch();
        m_toMs = to.toMSecsSinceEpoch();
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    endFilterChange(QSortFilterProxyModel::Direction::Rows);
#else
    invalidateFilter();
#endif
}

void ArchiveRangeFilter::clearRange()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    beginFilterChange();
#endif
    // Only the flag is reset: from() and to() keep returning the last range, and isActive() tells
    // whether it applies.
    m_active = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    endFilterChange(QSortFilterProxyModel::Direction::Rows);
#else
    invalidateFilter();
#endif
}

bool ArchiveRangeFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_active)
        return true;

    qint64 start;
    qint64 end;
    if (m_archive) {
        start = m_archive->startKey(sourceRow);
        end = m_archive->endKey(sourceRow);
    } else {
        // For another kind of source model, the same two values are fetched through the roles and
        // mapped to the same marker for unknown.
        const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
        const QDateTime s = index.data(ArchiveModel::StartRole).toDateTime();
        const QDateTime e = index.data(ArchiveModel::EndRole).toDateTime();
        start = s.isValid() ? s.toMSecsSinceEpoch() : kUnknown;
        end = e.isValid() ? e.toMSecsSinceEpoch() : kUnknown;
    }

    // A recording that cannot be placed in time is hidden while a range is set.
    if (start == kUnknown)
        return false;
    // With a range of 1000 to 2000, a recording from 500 to 1000 stays and one from 500 to 999
    // goes. Without a known end the start is tested instead, so a start of 999 goes and 1000
    // stays. The last test keeps a start of exactly 2000.
    if (end != kUnknown ? end < m_fromMs : start < m_fromMs)
        return false;
    return start <= m_toMs;
}

bool ArchiveRangeFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // From the model's sort keys: a QVariant per side costs more than the comparison itself.
    const ArchiveModel *model = m_archive.data();
    const int l = left.row();
    const int r = right.row();
    // The cached keys fit only rows of this very model under the standard sort role. Anything
    // else, including a row beyond the list, is left to the base class, because the vectors below
    // are indexed unchecked.
    if (!model || sortRole() != ArchiveModel::SortRole || left.model() != model ||
        right.model() != model || l < 0 || r < 0 || l >= model->m_records.size() ||
        r >= model->m_records.size())
        return QSortFilterProxyModel::lessThan(left, right);

    switch (left.column()) {
    case ArchiveModel::DateColumn:
    case ArchiveModel::StartedColumn: {
        const auto &keys = model->keys();
        return keys[size_t(l)].start < keys[size_t(r)].start;
    }
    case ArchiveModel::StoppedColumn: {
        const auto &keys = model->keys();
        return keys[size_t(l)].end < keys[size_t(r)].end;
    }
    case ArchiveModel::LengthColumn: {
        const auto &keys = model->keys();
        return keys[size_t(l)].duration < keys[size_t(r)].duration;
    }
    case ArchiveModel::FileColumn:
    case ArchiveModel::PathColumn: {
        // The proxy's own case and locale settings are passed on, so the ranks order rows as those
        // settings ask.
        const auto &ranks =
            model->textRanks(left.column(), sortCaseSensitivity(), isSortLocaleAware());
        return ranks[size_t(l)] < ranks[size_t(r)];
    }
    default:
        return QSortFilterProxyModel::lessThan(left, right);
    }
}
