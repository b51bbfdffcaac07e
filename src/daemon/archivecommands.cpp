/*
 * Carries out the archive commands of the command line: checking a folder against its catalogue
 * and exporting a clip. Both write plain text to the streams they are given, show progress on a
 * line that overwrites itself, and return 0 for success or 1 for failure. The check leaves out the
 * file that the folder's ledger shows as still open.
 */
#include "daemon/archivecommands.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include "archive/archiveverifier.h"
#include "archive/clipexporter.h"
#include "archive/coverageledger.h"

namespace archivecommands {

namespace {

// Flushed each time because progress text has no newline, and a buffered stream could hold it
// back.
void put(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// For texts picked at run time; they must be marked with QT_TRANSLATE_NOOP in the same context to
// be found for translation.
QString translated(const char *text)
{
    return QCoreApplication::translate("corvelled", text);
}

// At most ten progress lines a second, each over the last.
class ProgressLine
{
public:
    explicit ProgressLine(std::FILE *to) : m_to(to) { m_clock.start(); }
    // Moves off the progress line at the end of the scope, but only if one was shown.
    ~ProgressLine()
    {
        if (m_to && m_shown)
            put(m_to, QStringLiteral("\n"));
    }
    // The first text appears at once; later ones within 100 ms of the last shown are dropped, so
    // the final state may not appear. A null stream turns progress off.
    void show(const QString &text)
    {
        if (!m_to || (m_shown && m_clock.elapsed() < 100))
            return;
        m_clock.restart();
        m_shown = true;
        // The carriage return goes back to the start of the line, and the escape sequence clears
        // what a longer earlier text left behind.
        put(m_to, QLatin1Char('\r') + text + QStringLiteral("\033[K"));
    }

private:
    std::FILE *m_to;
    QElapsedTimer m_clock;
    bool m_shown = false;
};

} // namespace

// Replays the ledger in order and keeps the last file begun, so the list has one name at most.
// File a then File b gives b; File a then Stop gives none.
QStringList filesBeingWritten(const QString &folder)
{
    const QList<LedgerEvent> events = CoverageLedger::readEvents(
        QFileInfo(folder + QLatin1Char('/') + QLatin1String(CoverageLedger::kFileName))
            .absoluteFilePath());
    QString open;
    for (const LedgerEvent &e : events) {
        switch (e.kind) {
        case LedgerEvent::Kind::File:
            open = e.file;
            break;
        case LedgerEvent::Kind::Stop:
        // A program start also closes the file, as a run that broke off may have left no stop
        // event.
        case LedgerEvent::Kind::ProgramStart:
        case LedgerEvent::Kind::Error:
            open.clear();
            break;
        default:
            break;
        }
    }
    return open.isEmpty() ? QStringList() : QStringList{open};
}

// Returns 1 both for a folder that does not exist and for a report that is not clean, so a caller
// has to read the text to tell them apart.
int verify(const QString &folder, std::FILE *out, std::FILE *progress)
{
    if (!QFileInfo(folder).isDir()) {
        put(out, QCoreApplication::translate("corvelled", "No such folder: %1").arg(folder) +
                     QLatin1Char('\n'));
        return 1;
    }
    ArchiveVerifier::Options options;
    // A file that is still growing cannot be judged yet.
    options.skip = filesBeingWritten(folder);
    // A check reports; storing hashes is the running program's business.
    options.hashUnhashed = false;
    ProgressLine line(progress);
    const QLocale locale;
    const VerifyReport report =
        ArchiveVerifier::verifyFolder(folder, options, [&](const VerifyProgress &p) {
            line.show(QCoreApplication::translate("corvelled", "Checking %1 of %2 files (%3 of %4)")
                          .arg(p.filesDone)
                          .arg(p.filesTotal)
                          .arg(locale.formattedDataSize(p.bytesDone),
                               locale.formattedDataSize(p.bytesTotal)));
        });
    const auto list = [&](const char *what, const QStringList &names) {
        for (const QString &name : names)
            put(out, translated(what).arg(name) + QLatin1Char('\n'));
    };
    // The macro only marks the text for extraction; list() looks up the translation when it
    // prints.
    list(QT_TRANSLATE_NOOP("corvelled", "changed: %1"), report.changed);
    list(QT_TRANSLATE_NOOP("corvelled", "missing: %1"), report.missing);
    list(QT_TRANSLATE_NOOP("corvelled", "not in the catalogue: %1"), report.stray);
    list(QT_TRANSLATE_NOOP("corvelled", "unreadable: %1"), report.unreadable);
    list(QT_TRANSLATE_NOOP("corvelled", "not yet hashed: %1"), report.unhashed);
    put(out, report.summary() + QLatin1Char('\n'));
    return report.isClean() ? 0 : 1;
}

// Tries the form with milliseconds first, then the one without. Text that fits neither gives an
// invalid QDateTime, which the caller has to check for.
QDateTime parseTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}

// Errors and warnings go to err and the success line to out. Warnings leave the result at 0,
// because the clip has been written.
int exportClip(const QString &folder, const QString &station, const QDateTime &from,
               const QDateTime &to, const QString &outPath, std::FILE *out, std::FILE *err,
               std::FILE *progress)
{
    const QDateTime now = QDateTime::currentDateTime();
    ClipExportRequest request =
        ClipExporter::requestForFolder(folder, station, from, to, outPath, now);
    ClipExporter exporter(request);
    ProgressLine line(progress);
    const ClipExportResult result = exporter.run(
        [&](const ClipExportProgress &p) {
            line.show(QCoreApplication::translate("corvelled", "Exporting: %1 %")
                          .arg(qRound(p.fraction() * 100)));
        },
        nullptr);
    if (!result.ok()) {
        put(err, result.errorString + QLatin1Char('\n'));
        return 1;
    }
    for (const QString &warning : result.warnings)
        put(err, warning + QLatin1Char('\n'));
    // The four strings are inserted in a single arg() call, so a path that itself contains
    // something like %2 is not substituted again.
    put(out, QCoreApplication::translate("corvelled",
                                         "Clip written: %1 (SHA-256 %2); manifest: %3 and %4")
                     .arg(result.outPath, result.sha256, result.manifestJsonPath,
                          result.manifestTextPath) +
                 QLatin1Char('\n'));
    return 0;
}

} // namespace archivecommands
