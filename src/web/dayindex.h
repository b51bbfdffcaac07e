#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <vector>

#include "archive/archiveindex.h"

// The catalogue by day, for the archive pages: which days hold recordings (with their count and
// the seconds they cover) and which records each day holds, so that neither question walks
// every record. Rebuilt from the whole list whenever the catalogue changes; a record running
// past midnight belongs to every day it covers. Also finds a record by its id. A plain class fed
// a "now" (for the end of a recording in progress); GUI thread only.
class DayIndex
{
public:
    struct Day
    {
        QDate date;
        int records = 0;
        qint64 seconds = 0;       // covered within the day, by the wall clock
        std::vector<int> indices; // into the list it was built from, by start
    };

    // Indexes records (kept by reference: rebuild again before the list changes).
    void rebuild(const QList<RecordInfo> &records, const QDateTime &now);

    const std::vector<Day> &days() const { return m_days; }
    const Day *day(const QDate &date) const;
    // The record of an id (idOf), or null.
    const RecordInfo *recordById(const QString &id) const;

    // {"days":[{"date","records","seconds"}...]}, made once per rebuild when first asked for.
    const QByteArray &daysJson() const;
    // {"date","records":[...],"gaps":[...]} for one day; gaps end at now on today.
    QJsonObject dayJson(const QDate &date, const QDateTime &now) const;

    // A record's id: its file name, base64url without padding (no '/', '.' or '%' in it).
    static QString idOf(const RecordInfo &record);
    static QString fileNameOfId(const QString &id);
    static QJsonObject recordJson(const RecordInfo &record, const QDateTime &now);
    // The end a record is shown with: start plus its length, or now while it is written.
    static QDateTime endOf(const RecordInfo &record, const QDateTime &now);
    static QByteArray mimeOf(const QString &fileName);
    // ISO 8601 local time with its offset from UTC, e.g. 2026-12-19T10:15:00+01:00.
    static QString isoTime(const QDateTime &time);

private:
    const QList<RecordInfo> *m_records = nullptr;
    std::vector<Day> m_days;
    // Both made on first use after a rebuild.
    mutable QHash<QString, int> m_byName;
    mutable QByteArray m_daysJson;
};
