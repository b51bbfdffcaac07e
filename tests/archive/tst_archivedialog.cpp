/*
 * Drives the archive window as an operator would, by clicks, keyed-in times and answered boxes,
 * and checks labels, table rows, the player, the log and the files on disk. A test gets a
 * temporary folder of short tone files catalogued as hour-long recordings, an index over that
 * folder and a fixed clock, so that ranges and counts are known beforehand. The dialog is opened
 * by the test itself, since many tests first change the folder, the index or the capture settings.
 * Helper objects on timers answer modal windows while the test waits. One sound server is started
 * for the whole run, and the dialog goes before the index, the index before the folder.
 */
#include "archive/archivedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtEndian>

#include "app/theme.h"
#include "app/translations.h"
#include "archive/archivemodel.h"
#include "capture/captureconfig.h"
#include "files.h"
#include "pulsefixture.h"
#include "ui/daytimelinewidget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The result is in the machine's local time zone, like the clock handed to the dialog, so expected
// texts and times hold wherever the test runs.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A mono 16-bit WAV holding a quiet sine tone.
bool writeToneWav(const QString &path, int rate, qint64 ms, double hz = 440.0)
{
    // The product is computed in 64 bits because ms is a qint64. Example: 8000 Hz for 10000 ms
    // gives 80000 frames, hence 160000 bytes of data after the 44-byte header.
    const qint64 frames = rate * ms / 1000;
    // The buffer can start uninitialised because the loop below writes both bytes of each frame.
    QByteArray data(int(frames * 2), Qt::Uninitialized);
    for (qint64 n = 0; n < frames; ++n)
        qToLittleEndian<qint16>(qint16(3000 * std::sin(2 * M_PI * hz * double(n) / rate)),
                                data.data() + 2 * n);
    QByteArray h(44, '\0');
    char *p = h.data();
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus the data.
    // With 160000 bytes of data it reads 160036.
    qToLittleEndian<quint32>(quint32(36 + data.size()), p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint32>(quint32(rate), p + 24);
    // Bytes per second: one channel of two bytes per frame, so 8000 Hz gives 16000. exportClip
    // uses the same figure to find a second within the samples.
    qToLittleEndian<quint32>(quint32(rate * 2), p + 28);
    qToLittleEndian<quint16>(2, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(data.size()), p + 40);
    QFile f(path);
    // A short write counts as failure too, so a full disk shows up here and not later as a
    // puzzling mismatch in a test.
    return f.open(QIODevice::WriteOnly) && f.write(h) == h.size() && f.write(data) == data.size();
}

// The samples of a WAV file's data chunk; empty when it has none.
QByteArray wavData(const QByteArray &file, int *rate = nullptr, int *channels = nullptr)
{
    // Walks the chunks from byte 12, just after the RIFF header, and needs 8 bytes for a chunk's
    // id and size. A reader that assumed a 44-byte header would break as soon as an exported clip
    // carried a further chunk.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        // Rate and channels are stored only when this chunk comes before the data chunk, because
        // the walk ends at the data.
        if (id == "fmt " && size >= 16) {
            if (channels)
                *channels = qFromLittleEndian<quint16>(file.constData() + at + 10);
            if (rate)
                *rate = int(qFromLittleEndian<quint32>(file.constData() + at + 12));
        } else if (id == "data") {
            // mid() cuts at the end of the file, so a stated size larger than what is there yields
            // the bytes that exist.
            return file.mid(at + 8, size);
        }
        // Chunks start at even offsets: an odd size is followed by one pad byte. A chunk of 5
        // bytes is passed with 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Gives for example 20240304-200000.wav. The writer of the archive, path() and the expected texts
// share it, so a test can name a recording by its start alone.
QString fileName(const QDateTime &start)
{
    return start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".wav");
}

// Real WAV files of fileMs each, catalogued in records.json with lengths as the recorder
// would have stored them, so an hour of programme costs a few kilobytes. Hashed: with each
// file's hash as the recorder stores it once the file is closed.
bool writeArchive(const QString &folder, const QList<QDateTime> &starts, qint64 catalogueMs,
                  qint64 fileMs, bool hashed = false)
{
    // The records keep the order of starts. A failure halfway returns at once and leaves the files
    // written so far, which go with the temporary folder.
    QJsonArray records;
    for (const QDateTime &start : starts) {
        const QString name = fileName(start);
        const QString file = folder + QLatin1Char('/') + name;
        if (!writeToneWav(file, 8000, fileMs))
            return false;
        QJsonObject record{{QStringLiteral("file"), name},
                           {QStringLiteral("start"), start.toString(Qt::ISODate)},
                           {QStringLiteral("durationMs"), double(catalogueMs)},
                           {QStringLiteral("bytes"), double(44 + fileMs * 16)}};
        // The true size of the file and not that of the catalogued hour: 8000 frames of two bytes
        // a second are 16 bytes per millisecond, so 10000 ms make 160044 with the header.
        if (hashed) {
            // Taken after writeToneWav has returned and its file is closed, so the hash covers the
            // complete content. An empty result is treated as failure and not stored as a hash.
            const QString sha256 = sha256sum(file);
            if (sha256.isEmpty())
                return false;
            record.insert(QStringLiteral("sha256"), sha256);
        }
        records.append(record);
    }
    // Opening for writing truncates, so a second call replaces the catalogue. An empty list still
    // writes "[]", which is more than 0 bytes and counts as success.
    QFile f(folder + QStringLiteral("/records.json"));
    return f.open(QIODevice::WriteOnly) &&
           f.write(QJsonDocument(records).toJson(QJsonDocument::Compact)) > 0;
}

// Answers every message box that opens while it lives: notes title and text and presses the
// chosen button (or the box's only one), so no box can block the test.
class BoxAnswerer : public QObject
{
public:
    // Works by polling: a modal box runs an event loop of its own, in which this timer still
    // fires. The object must therefore exist before the action that opens the box, and stay alive
    // until the box is closed.
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer(answer)
    {
        connect(&timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        timer.start(10);
    }

    // The number of boxes answered. The fields below describe the last one, so tests compare count
    // first to know which box they are looking at.
    int count = 0;
    QString title;
    QString text;
    QString details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

private:
    void poll()
    {
        // Another kind of modal window, such as the export dialog, fails the cast and is left
        // alone; the next tick looks again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Everything is read before the button is pressed, because the press closes the box and
        // its owner may then destroy it.
        ++count;
        title = box->windowTitle();
        text = box->text();
        details = box->detailedText();
        icon = box->icon();
        defaultButton = box->standardButton(box->defaultButton());
        // A box without the chosen button is closed by reject() instead, so a test whose answer is
        // Yes does not hang on a box that offers only OK.
        if (QAbstractButton *b = box->button(answer))
            b->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton answer;
    QTimer timer;
};

// Hands each modal dialog of the given name that opens while it lives to `fill` (which
// accepts or rejects it), as an operator would fill it in.
class DialogFiller : public QObject
{
public:
    // Polls like BoxAnswerer and works beside it: this one goes by object name, the other by the
    // message box type, so each leaves the other's windows alone.
    DialogFiller(const QString &name, std::function<void(QDialog *)> fill)
        : name(name), fill(std::move(fill))
    {
        connect(&timer, &QTimer::timeout, this, &DialogFiller::poll);
        timer.start(10);
    }

    int count = 0;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The visibility check holds off until the dialog is on screen. The name check keeps fill
        // from being handed a dialog whose fields it would not find.
        if (!dialog || !dialog->isVisible() || dialog->objectName() != name)
            return;
        ++count;
        // fill has to close the dialog. One left open would be found again at the next tick, 10 ms
        // later, filled a second time and counted twice.
        fill(dialog);
    }

    QString name;
    std::function<void(QDialog *)> fill;
    QTimer timer;
};

// Stands in for the desktop's file manager. QDesktopServices calls the handler by the name of its
// slot, so "open" must remain an invokable slot and the class needs Q_OBJECT.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Undoes chattr +i, or the temporary folder could not be removed.
struct ImmutableFile
{
    QString path;
    bool set = false;
    bool apply(const QString &file)
    {
        // Noted before chattr runs, so that the destructor clears the attribute even when the
        // check below reports failure.
        path = file;
        // An exit code of 0 is not enough: the file must also refuse to be opened for writing.
        // Append mode keeps the probe from truncating the recording if the open does succeed.
        set = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0 &&
              !QFile(path).open(QIODevice::ReadWrite | QIODevice::Append);
        return set;
    }
    // Must run before the temporary folder is removed. It does as a local of the test, because
    // cleanup() drops the folder only after the test function has returned.
    ~ImmutableFile()
    {
        if (!path.isEmpty())
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    }
};

} // namespace

// Qt Test calls the private slots in order, and for a slot with a matching _data function once per
// row. init() and cleanup() surround each row, so a row starts with fresh files, while the sound
// server and any sink added to it last for the whole run.
class ArchiveDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void presets_data();
    void presets();
    void swapsReversedRange();
    void matchCounts();
    void countWording_data();
    void countWording();
    void messages_data();
    void messages();
    void deleteSeveral_data();
    void deleteSeveral();
    void playFromStartTime_data();
    void playFromStartTime();
    void doubleClickResumesPausedFile();
    void outputDevice_data();
    void outputDevice();
    void playbackIsRecorded_data();
    void playbackIsRecorded();
    void recordedPlaybackWarning_data();
    void recordedPlaybackWarning();
    void hungPlayerIsReplaced();
    void verify_data();
    void verify();
    void exportClip();
    void timelineClick_data();
    void timelineClick();
    void revealOpensFolder();
    void germanDates();
    void screenshot();

private:
    // Widgets are found by object name, so these names are part of what the tests rely on:
    // renaming one in the dialog trips the assertion here.
    template <typename T> T *child(const char *name) const
    {
        T *w = dialog->findChild<T *>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }
    QTableView *table() const { return child<QTableView>("table"); }
    // The table shows a filtering proxy and not the archive model itself. Row numbers in these
    // tests are rows of this proxy and shift whenever the range changes.
    ArchiveRangeFilter *filter() const
    {
        return qobject_cast<ArchiveRangeFilter *>(table()->model());
    }
    // Looked up anew at each call, since the dialog may replace its player, as
    // hungPlayerIsReplaced shows. A kept pointer could refer to the one given up.
    QMediaPlayer *player() const { return dialog->findChild<QMediaPlayer *>(); }
    // Needs dir, which exists only between init() and cleanup(). The _data functions run before
    // init(), so they use fileName() instead.
    QString path(const QDateTime &start) const { return dir->filePath(fileName(start)); }
    int rowOf(const QString &file) const;
    QString currentPath() const;
    void openDialog();
    // Replaces the archive with `starts` (and a fresh index over it).
    void rewriteArchive(const QList<QDateTime> &starts, qint64 catalogueMs, qint64 fileMs,
                        bool hashed);
    // A second output device, ci_other, listed by the player's side.
    void addOtherSink();

    // Declared first and so destroyed last: the sound server outlives the dialog and its player
    // even when a run ends early.
    PulseFixture pulse;
    CaptureConfig capture; // what the dialog is opened with
    // The dialog keeps working with a pointer to the index, and the index with this folder. The
    // declaration order gives the matching destruction order, the same as cleanup() spells out.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ArchiveIndex> index;
    std::unique_ptr<ArchiveDialog> dialog;
    // Half an hour past midnight, so that even the last hour spans two dates. Rows and expected
    // counts are worked out from this moment; moving it changes nearly all of them.
    const QDateTime now = local(2024, 3, 5, 0, 30);
    // Six hour-long recordings around the injected "now".
    const QList<QDateTime> starts = {local(2024, 2, 26, 12, 0), local(2024, 2, 27, 12, 0),
                                     local(2024, 3, 4, 10, 0),  local(2024, 3, 4, 20, 0),
                                     local(2024, 3, 4, 23, 0),  local(2024, 3, 5, 0, 0)};
};

// Runs once before the tests. When it fails, Qt Test runs none of them, so no test has to cope
// with a missing sound server.
void ArchiveDialogTest::initTestCase()
{
    QString error;
    QVERIFY2(pulse.start(&error), qPrintable(error));
    // English, as its catalogue words the counts.
    QVERIFY(translations::install(qApp, QLocale(QLocale::English, QLocale::UnitedStates)).program);
}

void ArchiveDialogTest::init()
{
    // Reset for each row, because outputDevice and recordedPlaybackWarning change it and the next
    // test would inherit their devices.
    capture = CaptureConfig();
    capture.source = CaptureSource::InputDevice; // an input device: nothing played back is recorded
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The catalogue says one hour per recording while the file holds ten seconds. Ranges are
    // judged by the hour; playback can reach just the first ten seconds.
    QVERIFY(writeArchive(dir->path(), starts, 3600000, 10000));
    index = std::make_unique<ArchiveIndex>(nullptr, [this] { return now; });
    index->setFolder(dir->path());
    // Confirms that the index accepted the short files as catalogued, neither dropping nor adding
    // any, before a test builds on the count of six.
    QCOMPARE(index->records().size(), starts.size());
}

// Runs after failed rows too. The order matters: the dialog holds a pointer to the index and its
// player may have a file of the folder open, so the folder goes last.
void ArchiveDialogTest::cleanup()
{
    dialog.reset();
    index.reset();
    dir.reset();
}

void ArchiveDialogTest::openDialog()
{
    // The clock is injected here as well as into the index. With the real time in either, presets
    // and the initial range would not match the expected dates.
    dialog = std::make_unique<ArchiveDialog>(index.get(), capture, nullptr, [this] { return now; });
    dialog->show();
    // Waits until the window is really shown, since clicks, visibility checks and the layout
    // positions used later depend on it.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

void ArchiveDialogTest::rewriteArchive(const QList<QDateTime> &newStarts, qint64 catalogueMs,
                                       qint64 fileMs, bool hashed)
{
    // Call this before openDialog(): an open dialog would be left with a pointer to the index
    // destroyed here.
    index.reset();
    // Removes the files of the standard set, which is what init() wrote. Left behind, they would
    // be found in the folder beside the new ones and spoil the count checked below.
    for (const QDateTime &start : starts)
        QFile::remove(path(start));
    QVERIFY(writeArchive(dir->path(), newStarts, catalogueMs, fileMs, hashed));
    index = std::make_unique<ArchiveIndex>(nullptr, [this] { return now; });
    index->setFolder(dir->path());
    QCOMPARE(index->records().size(), newStarts.size());
}

// Gives -1 for a file that is gone from the archive and equally for one the range hides. Tests
// that mean deletion therefore check the file or the index as well.
int ArchiveDialogTest::rowOf(const QString &file) const
{
    for (int row = 0; row < filter()->rowCount(); ++row) {
        if (filter()->index(row, 0).data(ArchiveModel::PathRole).toString() == file)
            return row;
    }
    return -1;
}

// The current cell may lie in any column, while the path is read from column 0 of its row. Empty
// when no row is current.
QString ArchiveDialogTest::currentPath() const
{
    const QModelIndex current = table()->currentIndex();
    return current.isValid()
               ? filter()->index(current.row(), 0).data(ArchiveModel::PathRole).toString()
               : QString();
}

void ArchiveDialogTest::presets_data()
{
    // The position in the preset combo box. Position 0 is the state without a preset, to which
    // "Show all" returns.
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("matches");

    // "Now" is 5 March 00:30: each range reaches back across midnight.
    QTest::newRow("last hour") << 1 << local(2024, 3, 4, 23, 30) << now << "2 of 6 recordings";
    // From 18:30 on: the recordings of 20:00, 23:00 and 00:00 match; the one of 10:00 had ended at
    // 11:00.
    QTest::newRow("last 6 hours") << 2 << local(2024, 3, 4, 18, 30) << now << "3 of 6 recordings";
    // Two and not one: the recording of 23:00 ends exactly at midnight, and touching the start of
    // the range counts as a match.
    QTest::newRow("today") << 3 << local(2024, 3, 5, 0, 0) << now << "2 of 6 recordings";
    // The same at the other end: 10:00, 20:00 and 23:00 lie within the day, and the recording
    // starting at midnight touches its end, which makes four.
    QTest::newRow("yesterday") << 4 << local(2024, 3, 4, 0, 0) << local(2024, 3, 5, 0, 0)
                               << "4 of 6 recordings";
    // Counted back from the minute and not from midnight. 27 February 00:30 leaves out the
    // recording of the 26th at noon and keeps that of the 27th.
    QTest::newRow("last 7 days") << 5 << local(2024, 2, 27, 0, 30) << now << "5 of 6 recordings";
}

void ArchiveDialogTest::presets()
{
    QFETCH(int, preset);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, matches);
    openDialog();
    // No box is expected. This is here so that an unexpected one shows up as a count of 1 instead
    // of stopping the test.
    BoxAnswerer boxes;

    child<QComboBox>("presetCombo")->setCurrentIndex(preset);

    QCOMPARE(child<QDateTimeEdit>("fromEdit")->dateTime(), from);
    QCOMPARE(child<QDateTimeEdit>("toEdit")->dateTime(), to);
    QVERIFY(filter()->isActive());
    QCOMPARE(filter()->from(), from);
    QCOMPARE(filter()->to(), to);
    QCOMPARE(child<QLabel>("matchLabel")->text(), matches);
    // The first match becomes the current row, so an operator can play it straight away.
    QCOMPARE(table()->currentIndex().row(), 0);
    QCOMPARE(boxes.count, 0);
}

void ArchiveDialogTest::swapsReversedRange()
{
    openDialog();
    auto *fromEdit = child<QDateTimeEdit>("fromEdit");
    auto *toEdit = child<QDateTimeEdit>("toEdit");
    // Entered the wrong way round, midnight before 20:30 of the evening earlier. The button must
    // exchange the two and write them back into the fields, not just filter as if they had been
    // exchanged.
    fromEdit->setDateTime(local(2024, 3, 5, 0, 0));
    toEdit->setDateTime(local(2024, 3, 4, 20, 30));

    QTest::mouseClick(child<QPushButton>("showMatchesButton"), Qt::LeftButton);

    QCOMPARE(fromEdit->dateTime(), local(2024, 3, 4, 20, 30));
    QCOMPARE(toEdit->dateTime(), local(2024, 3, 5, 0, 0));
    QCOMPARE(filter()->from(), local(2024, 3, 4, 20, 30));
    QCOMPARE(filter()->to(), local(2024, 3, 5, 0, 0));
    // 20:30 falls inside the recording of 20:00, 23:00 lies within, and the one starting at 00:00
    // touches the end: three.
    QCOMPARE(child<QLabel>("matchLabel")->text(), QStringLiteral("3 of 6 recordings"));
}

void ArchiveDialogTest::matchCounts()
{
    openDialog();
    BoxAnswerer boxes;
    auto *label = child<QLabel>("matchLabel");
    auto *combo = child<QComboBox>("presetCombo");
    QCOMPARE(label->text(), QStringLiteral("6 recordings"));

    combo->setCurrentIndex(1);
    QCOMPARE(label->text(), QStringLiteral("2 of 6 recordings"));
    QCOMPARE(filter()->rowCount(), 2);

    // Choosing the preset shown already is no change of the combo: the hand-made range stays.
    child<QDateTimeEdit>("fromEdit")->setDateTime(local(2024, 2, 1, 0, 0));
    // Setting the same position emits no change signal, so nothing recomputes the range and the
    // first of February stays in the field.
    combo->setCurrentIndex(1);
    QCOMPARE(child<QDateTimeEdit>("fromEdit")->dateTime(), local(2024, 2, 1, 0, 0));

    QTest::mouseClick(child<QPushButton>("showAllButton"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("6 recordings"));
    // "Show all" must put the combo back to 0. Otherwise choosing preset 1 again below would be no
    // change, and the range would not be applied.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(filter()->rowCount(), 6);

    // After "Show all" the same preset applies again.
    combo->setCurrentIndex(1);
    QCOMPARE(child<QDateTimeEdit>("fromEdit")->dateTime(), local(2024, 3, 4, 23, 30));
    QCOMPARE(label->text(), QStringLiteral("2 of 6 recordings"));
    QCOMPARE(boxes.count, 0);
}

void ArchiveDialogTest::countWording_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("matching");
    // Zero takes the plural in English and one the singular, and in "1 of 1 recording" the noun
    // follows the total. The three rows cover both forms and the empty archive.
    QTest::newRow("none") << 0 << "0 recordings"
                          << "0 of 0 recordings";
    QTest::newRow("one") << 1 << "1 recording"
                         << "1 of 1 recording";
    QTest::newRow("two") << 2 << "2 recordings"
                         << "2 of 2 recordings";
}

// The count of recordings in the words of its number.
void ArchiveDialogTest::countWording()
{
    // mid(records) is the tail of the list: with 1, the first recording is kept and the files of
    // the other five are removed.
    QFETCH(int, records);
    for (const QDateTime &start : starts.mid(records))
        QVERIFY(QFile::remove(path(start)));
    // The index was loaded in init() and does not know of the removal yet. The rescan drops the
    // entries whose files are gone.
    index->rescan();
    QCOMPARE(index->records().size(), records);
    openDialog();
    BoxAnswerer boxes; // "nothing was recorded" when there is nothing
    auto *label = child<QLabel>("matchLabel");
    QTEST(label->text(), "all");

    // Early enough to take in all six starts. The other end stays at the dialog's own value, the
    // injected "now".
    child<QDateTimeEdit>("fromEdit")->setDateTime(local(2024, 2, 1, 0, 0));
    QTest::mouseClick(child<QPushButton>("showMatchesButton"), Qt::LeftButton);
    QVERIFY(filter()->isActive());
    QTEST(label->text(), "matching");
}

void ArchiveDialogTest::messages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("fileGone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rowsAfter");

    // The placeholder stays open because the folder's path is not known yet: data functions run
    // before init() creates it. The test fills it in.
    const QString gone = QStringLiteral("The file no longer exists:\n%1");
    // A moment between the recordings of 27 February and 4 March. The two hours after it are empty
    // as well, which the range row uses.
    const QDateTime empty = local(2024, 3, 1, 3, 0);
    QTest::newRow("play, file gone")
        << "play" << local(2024, 3, 4, 10, 0) << true << "Archive" << gone << 5;
    QTest::newRow("play from start time, file gone")
        << "fromTime" << local(2024, 3, 4, 10, 30) << true << "Archive" << gone << 5;
    QTest::newRow("play from start time, nothing recorded")
        << "fromTime" << empty << false << "Find by time"
        << QStringLiteral("No recording covers %1.\n\nEither nothing was being logged then, or "
                          "the recording has already been deleted by the retention policy.")
               .arg(QLocale().toString(empty, QLocale::ShortFormat))
        << 6;
    QTest::newRow("empty range") << "range" << empty << false << "Find by time"
                                 << QStringLiteral("Nothing was recorded between %1 and %2.")
                                        .arg(QLocale().toString(empty, QLocale::ShortFormat),
                                             QLocale().toString(empty.addSecs(7200),
                                                                QLocale::ShortFormat))
                                 << 0;
}

void ArchiveDialogTest::messages()
{
    QFETCH(QString, action);
    QFETCH(QDateTime, time);
    QFETCH(bool, fileGone);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, rowsAfter);
    openDialog();
    const QString victim = path(local(2024, 3, 4, 10, 0));
    if (fileGone) {
        // Removed after the dialog has read the list, so the row is still shown and the action
        // runs into the missing file.
        QVERIFY(QFile::remove(victim));
        text = text.arg(victim);
    }
    BoxAnswerer boxes;

    if (action == QLatin1String("play")) {
        table()->selectRow(rowOf(victim));
        QTest::mouseClick(child<QToolButton>("playButton"), Qt::LeftButton);
    } else if (action == QLatin1String("fromTime")) {
        child<QDateTimeEdit>("fromEdit")->setDateTime(time);
        QTest::mouseClick(child<QPushButton>("playFromTimeButton"), Qt::LeftButton);
    } else {
        child<QDateTimeEdit>("fromEdit")->setDateTime(time);
        child<QDateTimeEdit>("toEdit")->setDateTime(time.addSecs(7200));
        QTest::mouseClick(child<QPushButton>("showMatchesButton"), Qt::LeftButton);
        QCOMPARE(child<QLabel>("matchLabel")->text(), QStringLiteral("0 of 6 recordings"));
    }

    // Exactly one box: a second message about the same failure would be counted too.
    QCOMPARE(boxes.count, 1);
    QCOMPARE(boxes.title, title);
    QCOMPARE(boxes.text, text);
    // A file found missing is taken off the list at once, leaving 5 of 6 rows. The empty range
    // leaves 0 rows although no recording was lost.
    QCOMPARE(filter()->rowCount(), rowsAfter);
    // The row of 10:00 should remain only if its file was kept and the range is not the empty one.
    // That is true just for the row "nothing recorded".
    QCOMPARE(rowOf(victim) >= 0, !fileGone && rowsAfter > 0);
    // In none of these cases may the player be given a source, least of all the missing file.
    QVERIFY(player()->source().isEmpty());
}

void ArchiveDialogTest::deleteSeveral_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes") << QMessageBox::Yes;
    QTest::newRow("no") << QMessageBox::No;
}

void ArchiveDialogTest::deleteSeveral()
{
    QFETCH(QMessageBox::StandardButton, answer);
    const QString locked = path(local(2024, 3, 4, 10, 0));
    const QString doomed1 = path(local(2024, 3, 4, 20, 0));
    const QString doomed2 = path(local(2024, 3, 4, 23, 0));
    // Root ignores mode bits; the immutable attribute stops even root.
    ImmutableFile guard;
    // Setting the attribute needs the right privileges and a file system that supports it. Where
    // either is lacking the test is skipped, as it could not make a deletion fail.
    if (!guard.apply(locked))
        QSKIP("chattr +i is not available here");
    openDialog();

    // The file being played is among those deleted.
    table()->selectRow(rowOf(doomed2));
    QTest::mouseClick(child<QToolButton>("playButton"), Qt::LeftButton);
    QTRY_COMPARE(player()->playbackState(), QMediaPlayer::PlayingState);

    QItemSelectionModel *selection = table()->selectionModel();
    // Starting playback left one row selected. It is cleared so that the three rows chosen below
    // are the whole selection and the count in the question is 3.
    selection->clearSelection();
    for (const QString &file : {locked, doomed1, doomed2})
        selection->select(filter()->index(rowOf(file), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    BoxAnswerer boxes(answer);
    // Called by name through the meta-object and directly, within this thread. It returns after
    // the question has been answered, so the results can be checked right away.
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "deleteSelected"));

    QCOMPARE(boxes.count, 1);
    QCOMPARE(boxes.title, QStringLiteral("Delete"));
    QCOMPARE(boxes.text, QStringLiteral("Delete 3 selected recordings from disk?"));
    // The safe answer is preselected, so pressing Enter by habit deletes nothing.
    QCOMPARE(boxes.defaultButton, QMessageBox::No);
    // Holds for both answers: with No nothing is touched, with Yes the deletion of this file
    // fails. Its row must stay, or the list would hide a file still on disk.
    QVERIFY(QFile::exists(locked));
    QVERIFY(rowOf(locked) >= 0);
    const bool deleted = answer == QMessageBox::Yes;
    for (const QString &file : {doomed1, doomed2}) {
        QCOMPARE(QFile::exists(file), !deleted);
        QCOMPARE(rowOf(file) >= 0, !deleted);
    }
    // Of the three chosen, two can be deleted: 6 - 2 = 4. View and index have to agree.
    QCOMPARE(filter()->rowCount(), deleted ? 4 : 6);
    QCOMPARE(index->records().size(), deleted ? 4 : 6);
    if (!deleted)
        return;
    // The player must have let go of doomed2, which it was playing when the file was deleted.
    QVERIFY(player()->source().isEmpty());
    // Reads the catalogue back from disk: a change made only in memory would bring the deleted
    // recordings back at the next load.
    QFile json(index->indexPath());
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QByteArray catalogue = json.readAll();
    QVERIFY(catalogue.contains(QFileInfo(locked).fileName().toUtf8()));
    QVERIFY(!catalogue.contains(QFileInfo(doomed1).fileName().toUtf8()));
    QVERIFY(!catalogue.contains(QFileInfo(doomed2).fileName().toUtf8()));
}

void ArchiveDialogTest::playFromStartTime_data()
{
    QTest::addColumn<bool>("hiddenByRange");
    QTest::newRow("listed") << false;
    QTest::newRow("hidden by the range") << true;
}

void ArchiveDialogTest::playFromStartTime()
{
    QFETCH(bool, hiddenByRange);
    openDialog();
    const QString file = path(local(2024, 3, 4, 23, 0));
    auto *fromEdit = child<QDateTimeEdit>("fromEdit");
    if (hiddenByRange) {
        fromEdit->setDateTime(local(2024, 3, 4, 10, 0));
        // 10:00 to 10:30 leaves only the recording of 10:00 in the table, so the one to be played
        // at 23:00 has no row.
        child<QDateTimeEdit>("toEdit")->setDateTime(local(2024, 3, 4, 10, 30));
        QTest::mouseClick(child<QPushButton>("showMatchesButton"), Qt::LeftButton);
        QCOMPARE(filter()->rowCount(), 1);
    }
    // Changing the field does not refilter; that needs the button. In the second row of data the
    // table therefore still hides the file.
    fromEdit->setDateTime(local(2024, 3, 4, 23, 0, 4));

    QTest::mouseClick(child<QPushButton>("playFromTimeButton"), Qt::LeftButton);

    QCOMPARE(player()->source(), QUrl::fromLocalFile(file));
    // A hidden file is played all the same, but there is no row to make current, and the range is
    // not lifted for it.
    QCOMPARE(currentPath() == file, !hiddenByRange);
    // From the start of the file the player would need more than four seconds to get here.
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 4000, 3000);
    // The wall clock shows the moment asked for, not the start of the hour.
    QTRY_COMPARE(child<QLabel>("wallClockLabel")->text(), QStringLiteral("Mon 4 Mar  23:00:04"));
    // The total is the real length of the file, ten seconds, and not the hour in the catalogue.
    QCOMPARE(child<QLabel>("timeLabel")->text(), QStringLiteral("00:04/00:10"));
    QCOMPARE(player()->playbackState(), QMediaPlayer::PlayingState);

    // An earlier moment in the file being played: the same source, a new seek backwards.
    fromEdit->setDateTime(local(2024, 3, 4, 23, 0, 2));
    QTest::mouseClick(child<QPushButton>("playFromTimeButton"), Qt::LeftButton);
    // The upper bound proves the seek: without it the player would have gone on from beyond 4000
    // ms and passed the lower bound alone.
    QTRY_VERIFY(player()->position() >= 2000 && player()->position() < 3000);
    QTRY_COMPARE(child<QLabel>("wallClockLabel")->text(), QStringLiteral("Mon 4 Mar  23:00:02"));
    QCOMPARE(player()->playbackState(), QMediaPlayer::PlayingState);
}

void ArchiveDialogTest::doubleClickResumesPausedFile()
{
    openDialog();
    const QString first = path(local(2024, 3, 4, 20, 0));
    const QString second = path(local(2024, 3, 4, 23, 0));
    QWidget *viewport = table()->viewport();
    // What a window system delivers: press, release, press, double-click, release.
    const auto doubleClick = [this, viewport](const QString &file) {
        // The rectangle is worked out at each call, because an earlier click may have scrolled the
        // table.
        const QPoint at = table()->visualRect(filter()->index(rowOf(file), 1)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };

    doubleClick(first);
    // A position that moves shows that sound is really being consumed, which the playing state
    // alone does not.
    QTRY_VERIFY(player()->position() > 200);
    QCOMPARE(player()->source(), QUrl::fromLocalFile(first));
    // The first 18 characters stop before the last digit of the seconds, so any moment from
    // 20:00:00 to 20:00:09 matches while the clock runs on.
    QCOMPARE(child<QLabel>("wallClockLabel")->text().left(18),
             QStringLiteral("Mon 4 Mar  20:00:0"));

    QTest::mouseClick(child<QToolButton>("pauseButton"), Qt::LeftButton);
    QCOMPARE(player()->playbackState(), QMediaPlayer::PausedState);
    const qint64 pausedAt = player()->position();

    // While a file is paused, a double-click on another row moves the selection there but resumes
    // the paused file. The source must still be the first one.
    doubleClick(second);
    QCOMPARE(currentPath(), second);
    QCOMPARE(player()->playbackState(), QMediaPlayer::PlayingState);
    QCOMPARE(player()->source(), QUrl::fromLocalFile(first));
    // Measured from the paused position: playback that restarted from zero would take longer to
    // get here than playback that resumed.
    QTRY_VERIFY(player()->position() > pausedAt + 200);

    // Not paused: a double-click starts the clicked file from its beginning.
    doubleClick(second);
    QCOMPARE(player()->source(), QUrl::fromLocalFile(second));
    QTRY_COMPARE(child<QLabel>("wallClockLabel")->text().left(18),
                 QStringLiteral("Mon 4 Mar  23:00:0"));
}

void ArchiveDialogTest::outputDevice_data()
{
    QTest::addColumn<QByteArray>("playbackId");
    QTest::addColumn<QByteArray>("expected");
    // An empty id stands for the system's default output. An id that no longer exists must end up
    // there too, instead of leaving the player silent.
    QTest::newRow("empty") << QByteArray() << PulseFixture::sinkName().toUtf8();
    QTest::newRow("present") << QByteArray("ci_other") << QByteArray("ci_other");
    QTest::newRow("gone") << QByteArray("ci_unplugged") << PulseFixture::sinkName().toUtf8();
}

void ArchiveDialogTest::addOtherSink()
{
    // The sink stays loaded in the server shared by all tests, so it is added once per run. It is
    // noted only after success, so a failed attempt is repeated by the next caller.
    static bool loaded = false;
    if (!loaded) {
        QVERIFY(!pulse
                     .pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                             QStringLiteral("sink_name=ci_other")})
                     .isNull());
        loaded = true;
    }
    // Qt learns of a new device through events, some time after the module is loaded, so the list
    // is polled below rather than read once.
    const auto listed = [](const QByteArray &id) {
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        return std::any_of(outputs.begin(), outputs.end(),
                           [&id](const QAudioDevice &d) { return d.id() == id; });
    };
    QTRY_VERIFY(listed("ci_other"));
    // The added sink must not have become the default: the expected devices in the data rows count
    // on the fixture's own sink.
    QCOMPARE(QMediaDevices::defaultAudioOutput().id(), PulseFixture::sinkName().toUtf8());
}

void ArchiveDialogTest::outputDevice()
{
    QFETCH(QByteArray, playbackId);
    QFETCH(QByteArray, expected);
    addOtherSink();
    // A failed QVERIFY in a helper leaves just the helper. The caller has to ask for the failure
    // itself, or it would go on without the device.
    if (QTest::currentTestFailed())
        return;
    // Set before the dialog is opened, because the dialog is given the configuration when it is
    // constructed.
    capture.playbackId = playbackId;

    openDialog();

    QCOMPARE(dialog->findChild<QAudioOutput *>()->device().id(), expected);
    QCOMPARE(dialog->findChild<QAudioOutput *>()->volume(), 1.0f);
}

void ArchiveDialogTest::playbackIsRecorded_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QByteArray>("captured");
    QTest::addColumn<QByteArray>("played");
    QTest::addColumn<QByteArray>("defaultOutput");
    QTest::addColumn<bool>("recorded");
    const QByteArray none;
    const QByteArray sink("ci_sink");
    const QByteArray other("ci_other");
    // Source 0 records what an output plays, 1 an input device and 2 a stream. An empty id means
    // the default output, so two empty ids are the same device even when that default is unknown.
    QTest::newRow("default and default") << 0 << none << none << sink << true;
    QTest::newRow("default and default, default unknown") << 0 << none << none << none << true;
    QTest::newRow("named and the same") << 0 << other << other << sink << true;
    QTest::newRow("named and another") << 0 << other << QByteArray("ci_third") << sink << false;
    QTest::newRow("named, player on the default") << 0 << other << none << sink << false;
    QTest::newRow("the default by name, player on the default")
        << 0 << sink << none << sink << true;
    // One side says "default" and the other gives a name. They can be matched only through the
    // default's id; where it is unknown, as two rows below, the answer is no.
    QTest::newRow("the default, player names it") << 0 << none << sink << sink << true;
    QTest::newRow("the default, player names another") << 0 << none << other << sink << false;
    QTest::newRow("the default, player named, default unknown")
        << 0 << none << other << none << false;
    QTest::newRow("input device, default player") << 1 << none << none << sink << false;
    // Equal ids are not enough: an input is never what the player plays into, so the source is
    // looked at before the ids.
    QTest::newRow("input device of the same id") << 1 << sink << sink << sink << false;
    QTest::newRow("stream") << 2 << none << none << sink << false;
}

void ArchiveDialogTest::playbackIsRecorded()
{
    QFETCH(int, backend);
    QFETCH(QByteArray, captured);
    QFETCH(QByteArray, played);
    QFETCH(QByteArray, defaultOutput);
    // The leading :: picks the free function under test. Without it the name would mean this
    // member function, which hides it.
    QTEST(::playbackIsRecorded(CaptureSource(backend), captured, played, defaultOutput),
          "recorded");
}

void ArchiveDialogTest::recordedPlaybackWarning_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QByteArray>("deviceId");
    QTest::addColumn<QByteArray>("playbackId");
    QTest::addColumn<bool>("warned");
    const QByteArray sink = PulseFixture::sinkName().toUtf8();
    QTest::newRow("default loopback, default player") << 0 << QByteArray() << QByteArray() << true;
    QTest::newRow("loopback and player on ci_other")
        << 0 << QByteArray("ci_other") << QByteArray("ci_other") << true;
    // The dialog knows which device the default output is.
    QTest::newRow("loopback of the default by name") << 0 << sink << QByteArray() << true;
    // The player falls back to the default output, which is recorded.
    QTest::newRow("player's device unplugged")
        << 0 << QByteArray() << QByteArray("ci_unplugged") << true;
    QTest::newRow("input device") << 1 << PulseFixture::sourceName().toUtf8() << QByteArray()
                                  << false;
}

// Played back into the recorded device: the dialog says so above the player, and the log once,
// however often it plays.
void ArchiveDialogTest::recordedPlaybackWarning()
{
    QFETCH(int, backend);
    QFETCH(QByteArray, deviceId);
    QFETCH(QByteArray, playbackId);
    QFETCH(bool, warned);
    addOtherSink();
    if (QTest::currentTestFailed())
        return;
    capture.source = CaptureSource(backend);
    capture.deviceId = deviceId;
    capture.playbackId = playbackId;
    openDialog();
    auto *warning = dialog->findChild<QLabel *>(QStringLiteral("recordedPlaybackLabel"));
    QVERIFY(warning);
    // Checked on a shown window, since a child of a hidden window reports itself invisible
    // whatever its own setting.
    QCOMPARE(warning->isVisible(), warned);
    QCOMPARE(warning->text(), QStringLiteral("Playback goes to the device being recorded: what "
                                             "you play will be in the recording."));
    // Above the player's controls.
    if (warned)
        QVERIFY(warning->geometry().bottom() <= child<QToolButton>("playButton")->geometry().top());

    QSignalSpy log(dialog.get(), &ArchiveDialog::logMessage);
    // Two different files, then a pause and a resume: four starts of playback in all, of which
    // only the first may write to the log.
    for (const QDateTime &start : {starts.at(3), starts.at(4)}) {
        table()->selectRow(rowOf(path(start)));
        QTest::mouseClick(child<QToolButton>("playButton"), Qt::LeftButton);
        QCOMPARE(player()->source(), QUrl::fromLocalFile(path(start)));
    }
    QTest::mouseClick(child<QToolButton>("pauseButton"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>("playButton"), Qt::LeftButton);
    QCOMPARE(log.size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(log.at(0).at(0).toString(),
                 QStringLiteral("Archive playback goes to the device being recorded: what is "
                                "played is in the recording."));
}

// A player that does not come back from taking its file is given up for a new one within the
// bounded wait, and the new one plays it: the window never hangs on its player.
void ArchiveDialogTest::hungPlayerIsReplaced()
{
    // Created with no permits, so the first acquire() blocks. It is shared with the lambdas
    // because the blocked call may outlast this function's locals.
    auto hang = std::make_shared<QSemaphore>();
    auto calls = std::make_shared<std::atomic_int>(0);
    // Runs on the way out of the test, also when a check fails early, and lets the blocked call
    // end. Without it that call would wait for good.
    const auto release = qScopeGuard([hang] { hang->release(); });
    ArchiveDialog::Options options;
    options.sourceTimeoutMs = 300;
    // Replaces the call that hands the player its file. The first call gets stuck, later ones do
    // the real work. It cannot be run by the window's own thread, or the click below would not
    // return.
    options.setSource = [hang, calls](QMediaPlayer *p, const QUrl &url) {
        if (calls->fetch_add(1) == 0) {
            hang->acquire(); // as the toolkit's player does when its locks cross
            // Returns without touching the player it was given, which the dialog may have given up
            // by the time the semaphore is released.
            return;
        }
        p->setSource(url);
    };
    dialog = std::make_unique<ArchiveDialog>(
        index.get(), capture, nullptr, [this] { return now; }, options);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QString file = path(local(2024, 3, 4, 20, 0));
    // Kept only to compare addresses; the player behind it must not be used after the click.
    const QMediaPlayer *hung = player();
    table()->selectRow(rowOf(file));

    QElapsedTimer clicked;
    clicked.start();
    QTest::mouseClick(child<QToolButton>("playButton"), Qt::LeftButton);

    // The click returns after the replacement, so this measures the whole wait: the 300 ms allowed
    // for the first attempt, with ample room for a slow machine.
    QVERIFY2(clicked.elapsed() < 3000, qPrintable(QString::number(clicked.elapsed())));
    QCOMPARE(calls->load(), 2);
    // The abandoned player must no longer be a child of the dialog, or player() might find it
    // instead of the new one.
    QCOMPARE(dialog->findChildren<QMediaPlayer *>().size(), 1);
    QVERIFY(player() != hung);
    QCOMPARE(player()->source(), QUrl::fromLocalFile(file));
    QCOMPARE(dialog->findChildren<QAudioOutput *>().size(), 1);
    // The existing output has to be attached to the new player. Without that, playback would run
    // with no sound.
    QCOMPARE(player()->audioOutput(), dialog->findChild<QAudioOutput *>());
    QTRY_VERIFY(player()->position() > 200);
    QCOMPARE(player()->playbackState(), QMediaPlayer::PlayingState);
    // The new player reports to the window.
    QTRY_COMPARE(child<QLabel>("wallClockLabel")->text().left(18),
                 QStringLiteral("Mon 4 Mar  20:00:0"));
}

void ArchiveDialogTest::verify_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("details");
    // Only the bare name, because the details list files without their folder, and the folder does
    // not exist yet when the data rows are built.
    const QString victim = fileName(local(2024, 3, 4, 20, 0));
    const QString stray = fileName(local(2024, 3, 1, 9, 0));
    QTest::newRow("untouched") << ""
                               << "Archive check: 6 files verified, all unaltered"
                               << "";
    // "Verified" counts the catalogued files that could be read: the altered one is among the six,
    // a missing one is not (5), and a stray one is left out and reported apart.
    QTest::newRow("a byte flipped")
        << "flip"
        << "Archive check: 6 files verified, 1 changed"
        << QStringLiteral("Changed since they were written:\n  %1").arg(victim);
    QTest::newRow("a file missing") << "remove"
                                    << "Archive check: 5 files verified, 1 missing"
                                    << QStringLiteral("Missing:\n  %1").arg(victim);
    QTest::newRow("a file not catalogued")
        << "stray"
        << "Archive check: 6 files verified, 1 not in the catalogue"
        << QStringLiteral("Not in the catalogue:\n  %1").arg(stray);
}

// "Verify archive" reads the files against the hashes taken when they were written, off the
// window's thread, and says what it found: in a box, details listing the files, and the log.
void ArchiveDialogTest::verify()
{
    QFETCH(QString, fault);
    QFETCH(QString, summary);
    QFETCH(QString, details);
    // The standard archive carries no hashes; this one is written again with them, as there would
    // be nothing to compare the files with otherwise.
    rewriteArchive(starts, 3600000, 10000, true);
    // After the window has read the folder: a change it cannot know of.
    openDialog();
    const QString victim = path(local(2024, 3, 4, 20, 0));
    if (fault == QLatin1String("flip")) {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Byte 5000 lies far behind the 44-byte header, in the samples. Header and size stay the
        // same, so only the hash can show the change.
        QVERIFY(f.seek(5000));
        char byte = 0;
        QVERIFY(f.getChar(&byte));
        // Reading moved the position on by one, so it is set back to write over the same byte. The
        // exclusive or with 1 is sure to change its value.
        QVERIFY(f.seek(5000));
        QVERIFY(f.putChar(char(byte ^ 0x01)));
    } else if (fault == QLatin1String("remove")) {
        QVERIFY(QFile::remove(victim));
    } else if (fault == QLatin1String("stray")) {
        QVERIFY(writeToneWav(dir->filePath(fileName(local(2024, 3, 1, 9, 0))), 8000, 1000));
    }
    QSignalSpy log(dialog.get(), &ArchiveDialog::logMessage);
    BoxAnswerer boxes;
    auto *button = child<QPushButton>("verifyButton");
    auto *progress = child<QProgressBar>("verifyProgress");
    QVERIFY(!progress->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);

    // The pass runs apart: the window is back at once, its button off until the end.
    QVERIFY(!button->isEnabled());
    QVERIFY(progress->isVisible());
    // Waiting here runs the event loop, which lets the pass report back and the timer answer the
    // box. The limit is generous because this is a wait and not a measurement.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.count, 1, 20000);
    QCOMPARE(boxes.title, QStringLiteral("Verify archive"));
    QCOMPARE(boxes.text, summary);
    QCOMPARE(boxes.details, details);
    // Any finding, even a file that is merely uncatalogued, is shown as a warning. Only the
    // untouched archive gets the information icon.
    QCOMPARE(boxes.icon, fault.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    QVERIFY(button->isEnabled());
    QVERIFY(!progress->isVisible());
    // One line at the start and one with the result, the latter in the same words as the box.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).at(0).toString(),
             QStringLiteral("Verifying the archive in %1...").arg(dir->path()));
    QCOMPARE(log.at(1).at(0).toString(), summary);
}

// A clip across two files: the moments asked for, sample for sample, a manifest beside it, and
// the window says where it went.
void ArchiveDialogTest::exportClip()
{
    // Two files one after the other, of different tones, neither repeating within the clip.
    const QDateTime first = local(2024, 3, 5, 0, 0, 0);
    const QDateTime second = local(2024, 3, 5, 0, 0, 10);
    // Here the catalogue gives the true ten seconds, so the second recording starts exactly where
    // the first ends and the clip has no gap.
    rewriteArchive({first, second}, 10000, 10000, false);
    // At 8 kHz a tone of 440 Hz repeats every 200 samples, so a cut misplaced by 25 ms would look
    // right. 440.25 Hz repeats only after 32000 samples, the four seconds taken from this file.
    // The length is unchanged, so the catalogue still fits.
    QVERIFY(writeToneWav(path(first), 8000, 10000, 440.25));
    QVERIFY(writeToneWav(path(second), 8000, 10000, 523.25));
    openDialog();
    QSignalSpy log(dialog.get(), &ArchiveDialog::logMessage);
    const QString out = dir->filePath(QStringLiteral("clip.wav"));
    // Must exist before the click, which does not return until the dialog is closed. The filler
    // sets the fields from inside that dialog's event loop.
    DialogFiller ask(QStringLiteral("exportDialog"), [&](QDialog *d) {
        d->findChild<QDateTimeEdit *>(QStringLiteral("exportFromEdit"))
            ->setDateTime(local(2024, 3, 5, 0, 0, 6));
        d->findChild<QDateTimeEdit *>(QStringLiteral("exportToEdit"))
            ->setDateTime(local(2024, 3, 5, 0, 0, 13));
        d->findChild<QLineEdit *>(QStringLiteral("exportPathEdit"))->setText(out);
        d->accept();
    });
    BoxAnswerer boxes;

    QTest::mouseClick(child<QPushButton>("exportButton"), Qt::LeftButton);

    // Can be checked without waiting, since the dialog was filled in and accepted during the
    // click. The export itself goes on afterwards.
    QCOMPARE(ask.count, 1);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.count, 1, 20000);
    QCOMPARE(boxes.title, QStringLiteral("Export clip"));
    const QString manifest = dir->filePath(QStringLiteral("clip.manifest.json"));
    const QString manifestText = dir->filePath(QStringLiteral("clip.manifest.txt"));
    QCOMPARE(boxes.text, QStringLiteral("The clip is in %1.\nIts manifest is %2 (and %3 to read).")
                             .arg(out, manifest, manifestText));
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("Clip exported: %1").arg(out));
    // The progress window may be destroyed a little after the box is answered, so its
    // disappearance is waited for.
    QTRY_VERIFY(!dialog->findChild<QProgressDialog *>(QStringLiteral("exportProgress")));
    QVERIFY(child<QPushButton>("exportButton")->isEnabled());

    // Seven seconds at 8 kHz: four from the first file from its sixth second, three from the
    // start of the second.
    int rate = 0;
    int channels = 0;
    const QByteArray clip = wavData(readAll(out), &rate, &channels);
    QCOMPARE(rate, 8000);
    QCOMPARE(channels, 1);
    // Seven seconds of 8000 frames at two bytes: 112000 bytes. One frame too many or too few at
    // either cut or at the seam fails here.
    QCOMPARE(clip.size(), 7 * 8000 * 2);
    const QByteArray a = wavData(readAll(path(first)));
    const QByteArray b = wavData(readAll(path(second)));
    // A second is 16000 bytes. The first file holds ten seconds, so from the sixth on exactly four
    // remain, and these must open the clip.
    QVERIFY(clip.left(4 * 16000) == a.mid(6 * 16000));
    QVERIFY(clip.mid(4 * 16000) == b.left(3 * 16000));

    const QJsonObject m = QJsonDocument::fromJson(readAll(manifest)).object();
    QCOMPARE(m.value(QStringLiteral("clip")).toObject().value(QStringLiteral("frames")).toInt(),
             7 * 8000);
    // The manifest's hash is compared with one computed from the finished clip, so it must cover
    // the whole file, header included.
    QCOMPARE(m.value(QStringLiteral("clip")).toObject().value(QStringLiteral("sha256")).toString(),
             sha256sum(out));
    const QJsonArray sources = m.value(QStringLiteral("sources")).toArray();
    QCOMPARE(sources.size(), 2);
    // The sources are listed in the order in which they occur in the clip.
    QCOMPARE(sources.at(0).toObject().value(QStringLiteral("file")).toString(), fileName(first));
    QCOMPARE(sources.at(1).toObject().value(QStringLiteral("file")).toString(), fileName(second));
    QVERIFY(m.value(QStringLiteral("gaps")).toArray().isEmpty());
    QVERIFY(QFileInfo(manifestText).size() > 0);
}

void ArchiveDialogTest::timelineClick_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QDateTime>("record"); // invalid: none covers it
    QTest::newRow("in the evening's recording")
        << local(2024, 3, 4, 20, 2) << local(2024, 3, 4, 20, 0);
    QTest::newRow("in the late one") << local(2024, 3, 4, 23, 3) << local(2024, 3, 4, 23, 0);
    // The afternoon gap runs from 11:00, when the recording of 10:00 ends, to 20:00.
    QTest::newRow("in a gap") << local(2024, 3, 4, 15, 0) << QDateTime();
}

// A click on the day's timeline plays the recording covering that moment from that moment.
void ArchiveDialogTest::timelineClick()
{
    QFETCH(QDateTime, moment);
    QFETCH(QDateTime, record);
    // Long enough to be played minutes in.
    if (record.isValid())
        QVERIFY(writeToneWav(path(record), 8000, 6 * 60000));
    openDialog();
    BoxAnswerer boxes;
    // The timeline shows one day, so the day has to be chosen before a moment can be turned into a
    // position on it.
    child<QDateEdit>("dayEdit")->setDate(moment.date());
    auto *timeline = child<DayTimelineWidget>("timeline");
    QCOMPARE(timeline->timeline().date(), moment.date());
    const QPoint at(timeline->xOf(moment), timeline->bandRect().center().y());
    // What lies under the pointer there: the minute asked for, to a pixel.
    const QDateTime clicked = timeline->timeAt(at.x());
    // One pixel is worth the day's 86400 seconds divided by the width: 120 seconds if the band
    // were 720 pixels wide. The added 1 makes up for the rounding of the division.
    QVERIFY(qAbs(clicked.secsTo(moment)) <= 86400 / timeline->bandRect().width() + 1);

    QTest::mouseClick(timeline, Qt::LeftButton, {}, at);

    // The click also writes its moment into the start field, whether or not a recording covers it.
    QCOMPARE(child<QDateTimeEdit>("fromEdit")->dateTime(), clicked);
    if (!record.isValid()) {
        QCOMPARE(boxes.count, 1);
        QCOMPARE(boxes.title, QStringLiteral("Find by time"));
        QVERIFY(player()->source().isEmpty());
        return;
    }
    QCOMPARE(boxes.count, 0);
    QCOMPARE(player()->source(), QUrl::fromLocalFile(path(record)));
    QCOMPARE(currentPath(), path(record));
    // How far into the file playback has to start, in milliseconds: a click read as 20:02:00 gives
    // 120000.
    const qint64 offset = record.msecsTo(clicked);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= offset, 5000);
    // The upper bound tells a seek to the clicked moment from one that lands too late. Three
    // seconds allow for the playback that went on while the test was waiting.
    QVERIFY2(player()->position() < offset + 3000,
             qPrintable(QString::number(player()->position())));
    // The wall clock reads the moment clicked (and on from there).
    const auto showsClicked = [this, &clicked] {
        const QString shown = child<QLabel>("wallClockLabel")->text();
        for (int s = 0; s <= 3; ++s) {
            if (shown ==
                QLocale().toString(clicked.addSecs(s), QStringLiteral("ddd d MMM  HH:mm:ss")))
                return true;
        }
        return false;
    };
    QTRY_VERIFY2(showsClicked(), qPrintable(child<QLabel>("wallClockLabel")->text()));
}

void ArchiveDialogTest::revealOpensFolder()
{
    UrlCatcher catcher;
    // Takes over file addresses for the whole process, so no real file manager opens during the
    // test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    openDialog();
    table()->selectRow(rowOf(path(local(2024, 3, 4, 20, 0))));

    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "revealSelected"));

    // Taken back before the comparison, which may leave the function: the handler refers to a
    // local object and must not outlast it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // One request, for the folder that holds the recording and not for the file, which the desktop
    // would open in a player.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(dir->path())});
}

// Set to German, the dialog's dates are German: the table, the range and the wall clock.
void ArchiveDialogTest::germanDates()
{
    // Remembers the translators already installed, so that the clean-up can remove just those
    // added for German and keep the English one.
    const QList<QTranslator *> before = qApp->findChildren<QTranslator *>();
    QVERIFY(translations::install(qApp, translations::localeFor(QStringLiteral("de"))).program);
    // Runs on a failed check as well. Language and default locale belong to the whole process, and
    // later tests compare English texts. Deleting a translator also takes it out of the
    // application.
    const auto restore = qScopeGuard([&before] {
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            if (!before.contains(t))
                delete t;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    });
    openDialog();
    const QString file = path(local(2024, 3, 4, 23, 0));
    QCOMPARE(filter()->index(rowOf(file), ArchiveModel::DateColumn).data().toString(),
             QStringLiteral("04.03.24"));
    // The end of the range starts at the injected "now", here written with the German names of day
    // and month.
    QCOMPARE(child<QDateTimeEdit>("toEdit")->text(), QStringLiteral("Di. 5. März 2024  00:30:00"));
    QCOMPARE(child<QLabel>("matchLabel")->text(), QStringLiteral("6 Aufnahmen"));

    child<QDateTimeEdit>("fromEdit")->setDateTime(local(2024, 3, 4, 23, 0, 4));
    QTest::mouseClick(child<QPushButton>("playFromTimeButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>("wallClockLabel")->text(), QStringLiteral("Mo. 4. März  23:00:04"));
}

// Renders the window with three days of recordings while one plays; saves archive.png into
// CORVELLE_SHOT_DIR when that is set.
void ArchiveDialogTest::screenshot()
{
    Theme::apply(Theme::Light);
    // The folder shows in the table: a name an operator might have chosen.
    QTemporaryDir shotDir(QDir::tempPath() + QStringLiteral("/Recordings-XXXXXX"));
    QVERIFY(shotDir.isValid());
    const QDateTime shotNow = local(2024, 3, 7, 14, 20);
    QList<QDateTime> hours;
    // Hourly from 5 March 00:00 up to and including 7 March 13:00: 24 + 24 + 14 = 62 recordings.
    // The one of 14:00 is written separately below.
    for (QDateTime t = local(2024, 3, 5, 0, 0); t < local(2024, 3, 7, 14, 0); t = t.addSecs(3600))
        hours << t;
    QVERIFY(writeArchive(shotDir.path(), hours, 3600000, 1000));
    // The latest file is real to its full twenty minutes, so it can be played well inside.
    QVERIFY(writeToneWav(shotDir.filePath(fileName(local(2024, 3, 7, 14, 0))), 8000, 1200000));
    ArchiveIndex shotIndex(nullptr, [shotNow] { return shotNow; });
    shotIndex.setFolder(shotDir.path());
    // The file of 14:00 is not in records.json, so the index has to find it by listing the folder:
    // 62 + 1 = 63.
    QCOMPARE(shotIndex.records().size(), hours.size() + 1);

    dialog = std::make_unique<ArchiveDialog>(&shotIndex, capture, nullptr,
                                             [shotNow] { return shotNow; });
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    child<QComboBox>("presetCombo")->setCurrentIndex(3);
    // Today has 15 recordings, from 00:00 to 14:00, and yesterday's of 23:00 touches midnight: 16.
    QCOMPARE(child<QLabel>("matchLabel")->text(), QStringLiteral("16 of 63 recordings"));
    child<QDateTimeEdit>("fromEdit")->setDateTime(local(2024, 3, 7, 14, 12, 30));
    QTest::mouseClick(child<QPushButton>("playFromTimeButton"), Qt::LeftButton);
    // Playback begins at 12 min 30 s into the file. Waiting for 12 min 31 s shows that it is
    // running and that the seek was not lost.
    QTRY_VERIFY(player()->position() > 12 * 60000 + 31000);
    // Paused so that the picture shows a standing clock. The check after it leaves out the
    // seconds, which depend on how fast the machine was.
    QTest::mouseClick(child<QToolButton>("pauseButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>("wallClockLabel")->text().left(17),
                 QStringLiteral("Thu 7 Mar  14:12:"));

    const QImage image = dialog->grab().toImage();
    // The window's default size is pinned in logical pixels. The grabbed image is larger by the
    // screen's scale factor, hence the multiplication.
    QCOMPARE(image.size(), QSize(760, 520) * image.devicePixelRatio());
    const QString out = qEnvironmentVariable("CORVELLE_SHOT_DIR");
    if (!out.isEmpty()) {
        QVERIFY(QDir().mkpath(out));
        QVERIFY(image.save(QDir(out).filePath(QStringLiteral("archive.png"))));
    }
    // This dialog uses the local shotIndex, so it is destroyed here, before that index goes out of
    // scope and before cleanup() would do it.
    dialog.reset();
}

// Creates the application object and runs the slots. The include after it brings in the
// meta-object code of the Q_OBJECT classes defined in this source file, which would not link
// without it.
QTEST_MAIN(ArchiveDialogTest)
#include "tst_archivedialog.moc"
