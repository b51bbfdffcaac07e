#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVariant>

#include <vector>

#include "archive/archiveindex.h"

// The archive index as a flat table: one row per record in the index's list order, six
// columns, locale-formatted texts and raw values through custom roles. Reloads (model reset)
// on every changed() of the index. GUI thread only.
class ArchiveModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        DateColumn = 0,
        StartedColumn,
        StoppedColumn,
        LengthColumn,
        FileColumn,
        PathColumn,
        ColumnCount
    };

    enum Role {
        PathRole = Qt::UserRole, // QString
        StartRole,               // QDateTime, may be invalid
        EndRole,                 // QDateTime: start + durationMs, invalid when either is unknown
        DurationRole,            // qint64
        // Value to sort by: epoch milliseconds (qint64) for the date and time columns, the
        // duration for "Length", the display text for the rest. ArchiveRangeFilter sorts by it.
        SortRole
    };

    // The index is not owned and may be null (an empty table).
    explicit ArchiveModel(ArchiveIndex *index, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A copy of the record in that model row; a default RecordInfo when out of range.
    RecordInfo recordAt(int row) const;

    // "H:MM:SS", hours not wrapped at 24.
    static QString formatDuration(qint64 ms);

    // Sort keys of a row for the time columns, epoch milliseconds; a record of unknown start
    // (or end) gets the lowest value so it sorts first.
    qint64 startKey(int row) const;
    qint64 endKey(int row) const;

public slots:
    void reload();

private:
    friend class ArchiveRangeFilter;

    // Sort values of one row, apart from the records so that a sort walks a compact array.
    struct Keys
    {
        qint64 start;
        qint64 end;
        qint64 duration;
    };
    // Dense rank of each row's text in a text column: equal texts share a rank.
    struct TextRanks
    {
        std::vector<int> ranks;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
        bool localeAware = false;
        bool valid = false;
    };

    const std::vector<Keys> &keys() const;
    const std::vector<int> &textRanks(int column, Qt::CaseSensitivity cs, bool localeAware) const;

    QPointer<ArchiveIndex> m_index;
    QList<RecordInfo> m_records;
    QIcon m_recordingIcon;
    QIcon m_audioIcon;
    // A local-time conversion costs a time-zone lookup (a file check where no zone is set):
    // made once per reload, on demand, and per calendar day rather than per record.
    mutable std::vector<Keys> m_keys;
    mutable bool m_keysValid = false;
    mutable TextRanks m_fileRanks;
    mutable TextRanks m_pathRanks;
};

// Sort/filter proxy between ArchiveModel and the browser's view. With a range set, shows only
// recordings that overlap [from, to] (both ends inclusive; unknown length: start within).
// Sorts by ArchiveModel::SortRole. GUI thread only.
class ArchiveRangeFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ArchiveRangeFilter(QObject *parent = nullptr);

    // Active only when both ends are valid; otherwise acts like clearRange().
    void setRange(const QDateTime &from, const QDateTime &to);
    void clearRange();
    bool isActive() const { return m_active; }
    QDateTime from() const { return m_from; }
    QDateTime to() const { return m_to; }

    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QDateTime m_from;
    QDateTime m_to;
    qint64 m_fromMs = 0;
    qint64 m_toMs = 0;
    bool m_active = false;
    // Set when the source is an ArchiveModel: its cached keys spare a QVariant per comparison.
    QPointer<ArchiveModel> m_archive;
};
