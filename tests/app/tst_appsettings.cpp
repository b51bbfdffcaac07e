/*
 * Checks how the settings are loaded, saved and defaulted, where the mail password ends up, and
 * how the autostart entry is written. Most tests put values into an INI file of their own, load
 * them into an object whose members hold something else, and compare, so that a value not read
 * shows up. A credential store in memory, whose reachability a test can switch between two calls,
 * takes the place of the system's. initTestCase() has to run first, because it points the XDG
 * directories into a temporary folder on which the native-store and autostart tests rely.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/appsettings.h"
#include "app/autostart.h"
#include "app/credentialstore.h"
#include "buildconfig.h"
#include "files.h"

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// In-memory stand-in for the system's credential store; instances made from one Shared see the
// same entries, as two runs of the program see the same system store.
class MemoryCredentials : public CredentialStore
{
public:
    // Held by shared_ptr apart from any one store, so a test can change the entries or cut the
    // connection after a store has been handed over to a settings object.
    struct Shared
    {
        QMap<QString, QString> entries;
        // While false, all three operations return before touching entries, so a failed write or
        // remove leaves the earlier credential as it was. passwordPlace() counts on that for its
        // stale credentials.
        bool reachable = true;
    };

    explicit MemoryCredentials(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    // Leaves *secret alone unless the result is Done. Reachability is tested before the key, so an
    // entry that exists but cannot be got at is reported as Unreachable and not as NotFound;
    // callers need the two apart to know whether a password is absent or just not read.
    Result read(const QString &key, QString *secret) override
    {
        if (!m_shared->reachable)
            return Result::Unreachable;
        if (!m_shared->entries.contains(key))
            return Result::NotFound;
        *secret = m_shared->entries.value(key);
        return Result::Done;
    }
    Result write(const QString &key, const QString &secret) override
    {
        if (!m_shared->reachable)
            return Result::Unreachable;
        m_shared->entries.insert(key, secret);
        return Result::Done;
    }
    // Removing a key that is not there is Done as well, since QMap::remove() ignores it.
    Result remove(const QString &key) override
    {
        if (!m_shared->reachable)
            return Result::Unreachable;
        m_shared->entries.remove(key);
        return Result::Done;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

std::unique_ptr<CredentialStore>
credentials(const std::shared_ptr<MemoryCredentials::Shared> &shared)
{
    return std::make_unique<MemoryCredentials>(shared);
}

// No credential store: the password stays scrambled in the settings, and nothing a test does
// reaches the system's store.
std::unique_ptr<CredentialStore> offline()
{
    auto shared = std::make_shared<MemoryCredentials::Shared>();
    shared->reachable = false;
    return credentials(shared);
}

// The same text as the password's path in the settings file, but used here as the name of the
// entry in the credential store.
const QString kCredentialKey = QStringLiteral("alerts/smtpPass");

// Every group and key the store must hold; written out here rather than taken from the code.
const QMap<QString, QStringList> &expectedKeys()
{
    // Static, so that every call returns the same map: roundTrip() takes cbegin() and cend() from
    // separate calls, and iterators of two different maps could not be compared.
    static const QMap<QString, QStringList> keys = {
        {"capture",
         {"backend", "deviceId", "deviceLabel", "playbackId", "asio", "streamUrl",
          "streamReconnect", "streamStall"}},
        {"levels", {"inputGainDb", "softLimit"}},
        {"format", {"codec", "sampleRate", "bitrate", "channels", "vorbisQuality"}},
        {"output", {"folder", "template", "serial", "splitMinutes", "alignToClock"}},
        {"housekeeping", {"enabled", "days"}},
        {"alerts",
         {"silenceNotify", "email", "subject", "seconds", "thresholdDb", "smtpHost", "smtpUser",
          "smtpPass", "smtpPort", "from", "tls"}},
        {"trigger",
         {"kind", "serialPort", "baud", "line", "invert", "onCommand", "offCommand", "midiDevice",
          "midiDeviceName", "midiChannel", "midiNumber", "holdSeconds"}},
        {"updates", {"url", "checkAtStartup", "lastCheck", "skippedVersion"}},
        {"web", {"enabled", "address", "port", "certificate", "key", "passwordHash"}},
        {"general",
         {"startWithSystem", "closeAction", "theme", "taskbarButton", "restartOnCrash",
          "language"}},
        {"state", {"auto", "schedule", "geometry"}},
    };
    return keys;
}

// Gives paths such as "capture/asio", used for QSettings, for failure messages and as the row
// names of eachKeyIsRead().
QString keyPath(const AppSettings::Key &key)
{
    return QLatin1String(key.group) + QLatin1Char('/') + QLatin1String(key.name);
}

// The INI format hands "general" back as "General".
QString storedPath(const QSettings &store, const AppSettings::Key &key)
{
    const QString group = QString::fromLatin1(key.group);
    // For the theme key of a file read back this gives "General/theme"; a store that does list
    // "general" in lower case falls through to the plain path.
    if (group == QLatin1String("general") && !store.childGroups().contains(group))
        return QStringLiteral("General/") + QLatin1String(key.name);
    return keyPath(key);
}

// Works on a copy, so the caller's list keeps its order. Key lists are compared through this
// because neither the order of QSettings nor that of the key table is what a test is about.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A value different from the default in every member.
void setNonDefaults(AppSettings &s)
{
    // Several values below are picked to be awkward to store as well as different. A value equal
    // to its default would let a key that is not read pass unnoticed, and roundTrip() fails on
    // such a key by name.
    s.captureSource = CaptureSource::Stream;
    // The length is given because the second byte is zero, where a length taken from the literal
    // would end. The last byte, 0xff, is not valid UTF-8, so a detour through text would damage
    // it.
    s.deviceId = QByteArray("\x01\x00id=\xff", 6);
    // An unquoted comma makes QSettings read an INI value as a list, so this text comes back whole
    // only if it was quoted.
    s.deviceLabel = QStringLiteral("Desk mic, left");
    s.playbackId = QByteArrayLiteral("out-7");
    s.asio = true;
    s.streamUrl = QStringLiteral("http://example.org/live?x=1&y=2");
    s.streamReconnect = false;
    s.streamStall = 42;
    s.inputGainDb = -4.5;
    s.softLimit = false;
    s.codec = Codec::Flac;
    s.sampleRate = 48000;
    s.bitrate = 192;
    s.channels = 2;
    s.vorbisQuality = 7;
    s.folder = QStringLiteral("/srv/air check");
    s.fileTemplate = QStringLiteral("%sn-%y");
    s.serial = 77;
    s.splitMinutes = 15;
    s.alignToClock = false;
    s.housekeepingEnabled = false;
    s.housekeepingDays = 30;
    s.silenceNotify = true;
    s.email = QStringLiteral("ops@example.org");
    // A semicolon starts a comment in an INI file unless the value is quoted.
    s.subject = QStringLiteral("Dead air; studio 2");
    s.silenceSeconds = 25;
    s.thresholdDb = -48.25;
    s.smtpHost = QStringLiteral("mail.example.org");
    s.smtpUser = QStringLiteral("logger");
    s.smtpPass = QStringLiteral("s3cr=t, #1");
    s.smtpPort = 587;
    s.from = QStringLiteral("logger@example.org");
    s.tls = false;
    s.triggerKind = TriggerKind::Midi;
    s.serialPort = QStringLiteral("/dev/ttyUSB1");
    s.baud = 115200;
    s.line = 2;
    s.invert = true;
    s.onCommand = QStringLiteral("GO");
    s.offCommand = QStringLiteral("STOP");
    s.midiDevice = 4;
    s.midiDeviceName = QStringLiteral("Pad");
    s.midiChannel = 16;
    s.midiNumber = 12;
    s.holdSeconds = 90;
    s.updatesUrl = QStringLiteral("https://updates.example.org/c.json");
    s.checkAtStartup = false;
    // Nine milliseconds past the second, so a stored form cut to whole seconds would fail the
    // comparison.
    s.lastCheck = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9));
    s.skippedVersion = QStringLiteral("1.2.3");
    s.webEnabled = true;
    s.webAddress = QStringLiteral("0.0.0.0");
    s.webPort = 8471;
    s.webCertificate = QStringLiteral("/etc/corvelle/cert.pem");
    s.webKey = QStringLiteral("/etc/corvelle/key.pem");
    s.webPasswordHash = QStringLiteral("pbkdf2-sha256$1$AAAA$BBBB");
    s.startWithSystem = true;
    s.closeAction = CloseAction::Exit;
    s.theme = Theme::Dark;
    s.taskbarButton = false;
    s.restartOnCrash = true;
    s.language = QStringLiteral("de");
    s.autoMode = false;
    s.schedule = Schedule();
    // Two kinds of marks on a new schedule; the result has to differ from the full schedule that a
    // load without the key gives.
    s.schedule.setMarked(2, 13, true);
    s.schedule.setDay(5, true);
    // Starts with a zero byte, so the explicit length of 6 is what keeps it from being empty.
    s.geometry = QByteArray("\x00\x01\x02geo", 6);
}

// Compares the members themselves, while the loops over AppSettings::keys() compare stored forms;
// the password is not in that table, so it is covered here. A mismatch returns from this helper
// and not from the calling test, but Qt Test has recorded the failure by then. A new setting needs
// a line here, a value in setNonDefaults() and a name in expectedKeys().
void compareAll(const AppSettings &a, const AppSettings &b)
{
    QCOMPARE(a.captureSource, b.captureSource);
    QCOMPARE(a.deviceId, b.deviceId);
    QCOMPARE(a.deviceLabel, b.deviceLabel);
    QCOMPARE(a.playbackId, b.playbackId);
    QCOMPARE(a.asio, b.asio);
    QCOMPARE(a.streamUrl, b.streamUrl);
    QCOMPARE(a.streamReconnect, b.streamReconnect);
    QCOMPARE(a.streamStall, b.streamStall);
    QCOMPARE(a.inputGainDb, b.inputGainDb);
    QCOMPARE(a.softLimit, b.softLimit);
    QCOMPARE(a.codec, b.codec);
    QCOMPARE(a.sampleRate, b.sampleRate);
    QCOMPARE(a.bitrate, b.bitrate);
    QCOMPARE(a.channels, b.channels);
    QCOMPARE(a.vorbisQuality, b.vorbisQuality);
    QCOMPARE(a.folder, b.folder);
    QCOMPARE(a.fileTemplate, b.fileTemplate);
    QCOMPARE(a.serial, b.serial);
    QCOMPARE(a.splitMinutes, b.splitMinutes);
    QCOMPARE(a.alignToClock, b.alignToClock);
    QCOMPARE(a.housekeepingEnabled, b.housekeepingEnabled);
    QCOMPARE(a.housekeepingDays, b.housekeepingDays);
    QCOMPARE(a.silenceNotify, b.silenceNotify);
    QCOMPARE(a.email, b.email);
    QCOMPARE(a.subject, b.subject);
    QCOMPARE(a.silenceSeconds, b.silenceSeconds);
    QCOMPARE(a.thresholdDb, b.thresholdDb);
    QCOMPARE(a.smtpHost, b.smtpHost);
    QCOMPARE(a.smtpUser, b.smtpUser);
    QCOMPARE(a.smtpPass, b.smtpPass);
    QCOMPARE(a.smtpPort, b.smtpPort);
    QCOMPARE(a.from, b.from);
    QCOMPARE(a.tls, b.tls);
    QCOMPARE(a.triggerKind, b.triggerKind);
    QCOMPARE(a.serialPort, b.serialPort);
    QCOMPARE(a.baud, b.baud);
    QCOMPARE(a.line, b.line);
    QCOMPARE(a.invert, b.invert);
    QCOMPARE(a.onCommand, b.onCommand);
    QCOMPARE(a.offCommand, b.offCommand);
    QCOMPARE(a.midiDevice, b.midiDevice);
    QCOMPARE(a.midiDeviceName, b.midiDeviceName);
    QCOMPARE(a.midiChannel, b.midiChannel);
    QCOMPARE(a.midiNumber, b.midiNumber);
    QCOMPARE(a.holdSeconds, b.holdSeconds);
    QCOMPARE(a.updatesUrl, b.updatesUrl);
    QCOMPARE(a.checkAtStartup, b.checkAtStartup);
    QCOMPARE(a.lastCheck, b.lastCheck);
    QCOMPARE(a.skippedVersion, b.skippedVersion);
    QCOMPARE(a.webEnabled, b.webEnabled);
    QCOMPARE(a.webAddress, b.webAddress);
    QCOMPARE(a.webPort, b.webPort);
    QCOMPARE(a.webCertificate, b.webCertificate);
    QCOMPARE(a.webKey, b.webKey);
    QCOMPARE(a.webPasswordHash, b.webPasswordHash);
    QCOMPARE(a.startWithSystem, b.startWithSystem);
    QCOMPARE(a.closeAction, b.closeAction);
    QCOMPARE(a.theme, b.theme);
    QCOMPARE(a.taskbarButton, b.taskbarButton);
    QCOMPARE(a.restartOnCrash, b.restartOnCrash);
    QCOMPARE(a.language, b.language);
    QCOMPARE(a.autoMode, b.autoMode);
    QCOMPARE(a.schedule, b.schedule);
    QCOMPARE(a.geometry, b.geometry);
}

// Returns the permission bits along with setuid, setgid and sticky, so a comparison with 0600 also
// fails on a stray one of those. It returns -1 when stat() fails or the platform has no such
// modes, which equals no real mode.
int fileMode(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

} // namespace

// Qt Test calls the slots in the order they are declared and runs a test once for each row of its
// _data slot, with cleanup() after every row.
class AppSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Has to stay ahead of nativeStore(), which creates the file that this test requires to be
    // absent.
    void emptyStoreGivesDefaults();
    void codecText_data();
    void codecText();
    void channels_data();
    void channels();
    void sampleRate_data();
    void sampleRate();
    void theme_data();
    void theme();
    void roundTrip();
    void eachKeyIsRead_data();
    void eachKeyIsRead();
    void password_data();
    void password();
    void estimatedBytesPerSecond_data();
    void estimatedBytesPerSecond();
    void fileIsOwnerOnly_data();
    void fileIsOwnerOnly();
    void passwordPlace_data();
    void passwordPlace();
    void saveBeforeLoadKeepsCredential();
    void nativeStore();
    void startWithSystem();
    void autostartQuoting_data();
    void autostartQuoting();

private:
    // One file per test row, so nothing QSettings keeps in memory carries over.
    QString iniPath() const
    {
        // The row "capture/asio" of eachKeyIsRead() gives "eachKeyIsRead-capture_asio.ini"; left
        // in, the slash would name a directory that does not exist. A test without rows has no tag
        // and gets a name such as "roundTrip-.ini".
        const QString tag =
            QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_'));
        return m_dir->filePath(QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('-') +
                               tag + QStringLiteral(".ini"));
    }
    // Must agree with the XDG directory and the two names set in initTestCase(), from which
    // QSettings derives the path of its default store.
    QString nativePath() const { return m_configHome + QStringLiteral("/Penmarrow/Corvelle.conf"); }
    QString autostartDir() const { return m_configHome + QStringLiteral("/autostart"); }
    QString freshCopy();

    // Removes the folder with everything in it when the test object is destroyed, including the
    // copies that cleanup() leaves behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_configHome;
    QString m_dataHome;
    // Counts on across tests and rows: QFile::copy() refuses an existing target, and a name used
    // before could be answered from memory.
    int m_copies = 0;
};

// QSettings serves a file it has parsed before from memory; a copy under a new name is read
// from disk, as it is at the next start of the program.
QString AppSettingsTest::freshCopy()
{
    const QString copy = m_dir->filePath(QStringLiteral("copy%1.ini").arg(++m_copies));
    // Copies what is on disk at this moment, not what a QSettings object still holds in memory.
    // roundTrip() therefore closes its store first, while codecText() copies with the store still
    // open and so also depends on save() having written the file.
    if (!QFile::copy(iniPath(), copy))
        return QString();
    return copy;
}

void AppSettingsTest::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_configHome = m_dir->filePath(QStringLiteral("config"));
    m_dataHome = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(m_configHome));
    QVERIFY(QDir().mkpath(m_dataHome));
    // Before the first settings or standard-paths use: nothing may reach the real home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome));
    // The default recording folder that emptyStoreGivesDefaults() expects lies below this
    // directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    // These two names become the folder and file name in nativePath() and part of the default
    // recording folder, so changing them means changing the expected paths too.
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
}

void AppSettingsTest::cleanup()
{
    // A test that made no such file is fine: remove() then returns false, which is ignored. The
    // native store and the autostart folder are not touched here.
    QFile::remove(iniPath());
}

void AppSettingsTest::emptyStoreGivesDefaults()
{
    // The native store does not exist yet: a first start.
    QVERIFY(!QFile::exists(nativePath()));
    AppSettings fresh(offline());
    fresh.load();

    // load() must supply the defaults itself, not rely on the constructor.
    AppSettings used(offline());
    setNonDefaults(used);
    {
        QSettings empty(iniPath(), QSettings::IniFormat);
        used.load(empty);
    }
    // Both ways of finding nothing must end alike: a native store that does not exist, loaded into
    // a new object, and an empty INI file, loaded over values that all had to be replaced.
    for (const AppSettings *s : {&fresh, &used}) {
        QCOMPARE(s->captureSource, CaptureSource::Loopback);
        QVERIFY(s->deviceId.isEmpty());
        QVERIFY(s->deviceLabel.isEmpty());
        QVERIFY(s->playbackId.isEmpty());
        QCOMPARE(s->asio, false);
        QVERIFY(s->streamUrl.isEmpty());
        QCOMPARE(s->streamReconnect, true);
        QCOMPARE(s->streamStall, 15);
        QCOMPARE(s->inputGainDb, 0.0);
        QCOMPARE(s->softLimit, true);
        QCOMPARE(s->codec, Codec::Mp3);
        QCOMPARE(s->sampleRate, 44100);
        QCOMPARE(s->bitrate, 64);
        QCOMPARE(s->channels, 1);
        QCOMPARE(s->vorbisQuality, 3);
        QCOMPARE(s->folder,
                 QDir::toNativeSeparators(m_dataHome + QStringLiteral("/Penmarrow/Corvelle/Log")));
        QCOMPARE(s->fileTemplate, QStringLiteral("%y%m%d-%hh%mm%ss"));
        QCOMPARE(s->serial, 1);
        QCOMPARE(s->splitMinutes, 60);
        QCOMPARE(s->alignToClock, true);
        QCOMPARE(s->housekeepingEnabled, true);
        QCOMPARE(s->housekeepingDays, 365);
        QCOMPARE(s->silenceNotify, false);
        QVERIFY(s->email.isEmpty());
        QCOMPARE(s->subject, QStringLiteral("Corvelle - Silence"));
        QCOMPARE(s->silenceSeconds, 10);
        QCOMPARE(s->thresholdDb, -60.0);
        QVERIFY(s->smtpHost.isEmpty());
        QVERIFY(s->smtpUser.isEmpty());
        QVERIFY(s->smtpPass.isEmpty());
        QCOMPARE(s->smtpPort, 465);
        QVERIFY(s->from.isEmpty());
        QCOMPARE(s->tls, true);
        QCOMPARE(s->triggerKind, TriggerKind::Off);
        QVERIFY(s->serialPort.isEmpty());
        QCOMPARE(s->baud, 9600);
        QCOMPARE(s->line, 0);
        QCOMPARE(s->invert, false);
        QCOMPARE(s->onCommand, QStringLiteral("REC ON"));
        QCOMPARE(s->offCommand, QStringLiteral("REC OFF"));
        QCOMPARE(s->midiDevice, 0);
        QVERIFY(s->midiDeviceName.isEmpty());
        QCOMPARE(s->midiChannel, 0);
        QCOMPARE(s->midiNumber, 60);
        QCOMPARE(s->holdSeconds, 5);
        QVERIFY(s->updatesUrl.isEmpty());
        QCOMPARE(s->checkAtStartup, true);
        // A missing time stamp loads as an invalid QDateTime and not as some early date.
        QVERIFY(!s->lastCheck.isValid());
        QVERIFY(s->skippedVersion.isEmpty());
        QCOMPARE(s->startWithSystem, false);
        QCOMPARE(s->closeAction, CloseAction::Ask);
        QCOMPARE(s->theme, Theme::System);
        QCOMPARE(s->taskbarButton, true);
        QCOMPARE(s->restartOnCrash, false);
        QVERIFY(s->language.isEmpty());
        QCOMPARE(s->autoMode, true);
        // Without a stored schedule every slot counts as marked, not none.
        QVERIFY(s->schedule.isFull());
        QVERIFY(s->geometry.isEmpty());
    }
    // Reading alone never creates the store.
    QVERIFY(!QFile::exists(nativePath()));
}

void AppSettingsTest::codecText_data()
{
    // The codec column holds the enum's number, which the test casts back; savedBack is both the
    // file extension and the text a save writes.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("codec");
    QTest::addColumn<QString>("savedBack");

    // "AAC", "aac" and "m4a" all load as codec 4 and are saved as "m4a", so one load and save
    // turns an older spelling into the current one.
    QTest::newRow("AAC") << "AAC" << 4 << "m4a";
    QTest::newRow("aac") << "aac" << 4 << "m4a";
    QTest::newRow("m4a") << "m4a" << 4 << "m4a";
    QTest::newRow("FLAC") << "FLAC" << 3 << "flac";
    QTest::newRow("wav") << "wav" << 2 << "wav";
    QTest::newRow("Ogg") << "Ogg" << 1 << "ogg";
    QTest::newRow("Opus") << "Opus" << 5 << "opus";
    QTest::newRow("mp3") << "mp3" << 0 << "mp3";
    // Unknown text falls back to codec 0, and the save then replaces it with "mp3".
    QTest::newRow("garbage") << "vorbis!" << 0 << "mp3";
    // The text is not trimmed: " ogg" with its leading space counts as unknown, where "Ogg" is
    // accepted.
    QTest::newRow("padded") << " ogg" << 0 << "mp3";
}

void AppSettingsTest::codecText()
{
    QFETCH(QString, stored);
    QFETCH(int, codec);
    QFETCH(QString, savedBack);

    QSettings store(iniPath(), QSettings::IniFormat);
    // load() gets this same object, so it sees the value whether or not it has reached the file
    // yet.
    store.setValue(QStringLiteral("format/codec"), stored);

    AppSettings s(offline());
    s.load(store);
    QCOMPARE(s.codec, Codec(codec));
    // One column serves this check and the one on the saved text, because the codec is stored
    // under its file extension.
    QCOMPARE(s.recordingConfig().fileExtension(), savedBack);

    s.save(store);
    QCOMPARE(QSettings(freshCopy(), QSettings::IniFormat).value("format/codec").toString(),
             savedBack);
}

void AppSettingsTest::channels_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");

    // Numbers outside 1 to 2 go to the nearer end: 0 and -5 load as 1, and 6 loads as 2.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("-5") << -5 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("6") << 6 << 2;
}

void AppSettingsTest::channels()
{
    QFETCH(int, stored);
    QFETCH(int, loaded);

    QSettings store(iniPath(), QSettings::IniFormat);
    store.setValue(QStringLiteral("format/channels"), stored);
    AppSettings s(offline());
    s.load(store);
    QCOMPARE(s.channels, loaded);
    // The format handed on for recording must carry the corrected number, not the stored one.
    QCOMPARE(s.audioFormat().channels, loaded);
}

void AppSettingsTest::sampleRate_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("loaded");

    // The invalid QVariant tells the test to leave the key out altogether, which is a different
    // case from a key holding 0.
    QTest::newRow("missing") << QVariant() << 44100;
    QTest::newRow("8000") << QVariant(8000) << 8000;
    QTest::newRow("48000") << QVariant(48000) << 48000;
    QTest::newRow("0") << QVariant(0) << 44100;
    QTest::newRow("negative") << QVariant(-44100) << 44100;
    // A rate that is not on the list goes to the default and is not rounded to a neighbour, unlike
    // the channel count, which is moved to the nearer limit: 96000 becomes 44100, not 48000.
    QTest::newRow("unlisted 12345") << QVariant(12345) << 44100;
    QTest::newRow("above the list") << QVariant(96000) << 44100;
    QTest::newRow("text") << QVariant(QStringLiteral("fast")) << 44100;
}

void AppSettingsTest::sampleRate()
{
    QFETCH(QVariant, stored);
    QFETCH(int, loaded);

    QSettings store(iniPath(), QSettings::IniFormat);
    if (stored.isValid())
        store.setValue(QStringLiteral("format/sampleRate"), stored);
    AppSettings s(offline());
    s.load(store);
    QCOMPARE(s.sampleRate, loaded);
    QCOMPARE(s.audioFormat().sampleRate, loaded);
}

void AppSettingsTest::theme_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");

    QTest::newRow("0") << 0 << int(Theme::System);
    QTest::newRow("1") << 1 << int(Theme::Light);
    QTest::newRow("2") << 2 << int(Theme::Dark);
    // Out of range means the default here: 7 gives System, where moving it to the nearest valid
    // number would give Dark.
    QTest::newRow("7") << 7 << int(Theme::System);
    QTest::newRow("-1") << -1 << int(Theme::System);
}

void AppSettingsTest::theme()
{
    QFETCH(int, stored);
    QFETCH(int, loaded);

    QSettings store(iniPath(), QSettings::IniFormat);
    store.setValue(QStringLiteral("general/theme"), stored);
    AppSettings s(offline());
    s.theme = Theme::Light; // not the default, so a missed read shows
    s.load(store);
    QCOMPARE(int(s.theme), loaded);
}

void AppSettingsTest::roundTrip()
{
    AppSettings written(offline());
    setNonDefaults(written);
    QSignalSpy changed(&written, &AppSettings::changed);
    {
        // The block ends the store's life before the copy is made, so everything written is on
        // disk by then.
        QSettings store(iniPath(), QSettings::IniFormat);
        written.save(store);
    }
    // One save is announced once, however many keys it writes.
    QCOMPARE(changed.count(), 1);

    QSettings store(freshCopy(), QSettings::IniFormat);
    QCOMPARE(store.status(), QSettings::NoError);
    // The INI format keeps "general" under the escaped spelling of its reserved section and
    // hands it back as "General".
    QStringList groups = store.childGroups();
    for (QString &g : groups)
        g = g.toLower();
    QCOMPARE(sorted(groups), sorted(expectedKeys().keys()));
    for (auto it = expectedKeys().cbegin(); it != expectedKeys().cend(); ++it) {
        // A group name that is not listed would have no child keys, and the comparison below would
        // fail for a reason that has nothing to do with the settings.
        const QString group = store.childGroups().contains(it.key()) ? it.key() : "General";
        store.beginGroup(group);
        QCOMPARE(sorted(store.childKeys()), sorted(it.value()));
        store.endGroup();
    }
    // Stored forms other components and older files depend on.
    QCOMPARE(store.value("format/codec").toString(), QStringLiteral("flac"));
    QCOMPARE(store.value("state/schedule").toString(), written.schedule.toString());
    // offline() leaves no credential store to write to, so the password does land in this file,
    // but not in readable form.
    QVERIFY(store.value("alerts/smtpPass").toString() != written.smtpPass);

    // The one table behind load() and save(): its keys are the file's, bar the password, and
    // the round trip covers each of them with a value of its own.
    QStringList tableKeys;
    const AppSettings defaults(offline());
    for (const AppSettings::Key &key : AppSettings::keys()) {
        tableKeys << keyPath(key);
        QVERIFY2(key.stored(written) != key.stored(defaults), qPrintable(keyPath(key)));
    }
    QStringList fileKeys = store.allKeys();
    // Anchored at the start, so just the group is respelled and a key or value containing the word
    // is left alone.
    for (QString &k : fileKeys)
        k.replace(QRegularExpression(QStringLiteral("^General/")), QStringLiteral("general/"));
    // The password is handled outside the table, since its place depends on the credential store,
    // and is therefore added by hand.
    QCOMPARE(sorted(fileKeys), sorted(tableKeys + QStringList{QStringLiteral("alerts/smtpPass")}));

    AppSettings read(offline());
    QSignalSpy readChanged(&read, &AppSettings::changed);
    read.load(store);
    // Loading must stay silent; in this test a save is what reports a change.
    QCOMPARE(readChanged.count(), 0);
    compareAll(read, written);
    for (const AppSettings::Key &key : AppSettings::keys())
        QVERIFY2(key.stored(read) == key.stored(written), qPrintable(keyPath(key)));
}

void AppSettingsTest::eachKeyIsRead_data()
{
    // The row carries a position in the key list, and the test looks the key up again by it.
    QTest::addColumn<int>("index");

    const QList<AppSettings::Key> &keys = AppSettings::keys();
    for (int i = 0; i < keys.size(); ++i)
        QTest::newRow(qPrintable(keyPath(keys.at(i)))) << i;
}

// Each member comes from its own key and no other: without the key it reads as the default,
// while every other member keeps what was saved.
void AppSettingsTest::eachKeyIsRead()
{
    QFETCH(int, index);
    const AppSettings::Key &missing = AppSettings::keys().at(index);

    AppSettings written(offline());
    setNonDefaults(written);
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        written.save(store);
    }
    QSettings store(freshCopy(), QSettings::IniFormat);
    // Checked first because remove() does nothing for an unknown path, and the key would then
    // still be there to be read.
    QVERIFY(store.contains(storedPath(store, missing)));
    store.remove(storedPath(store, missing));

    AppSettings read(offline());
    // Starting from other values is what gives the test its force: if load() skipped a member
    // whose key is missing, the old value would stay and differ from the default below.
    setNonDefaults(read);
    read.load(store);
    const AppSettings defaults(offline());
    QCOMPARE(missing.stored(read), missing.stored(defaults));
    for (const AppSettings::Key &key : AppSettings::keys()) {
        // Compares addresses, which relies on keys() handing out the same list at each call.
        if (&key != &missing)
            QVERIFY2(key.stored(read) == key.stored(written), qPrintable(keyPath(key)));
    }
    QCOMPARE(read.smtpPass, written.smtpPass);
}

void AppSettingsTest::password_data()
{
    QTest::addColumn<QString>("plain");

    QTest::newRow("empty") << QString();
    // These are 28 bytes, and the key is used in rounds of 17: bytes 0 to 16 take key[0] to
    // key[16], and byte 17 starts again at key[0]. A text of 17 bytes or fewer would not show
    // whether it repeats.
    QTest::newRow("ascii") << QStringLiteral("hunter2 longer than the key!");
    // Mixes characters of two, three and four bytes in UTF-8; the last is also a surrogate pair in
    // a QString. Scrambling UTF-16 units or Latin-1 text would not give this result.
    QTest::newRow("non-ascii") << QStringLiteral("Pässwörd-Ωмега-日本-\U0001F3B5");
}

void AppSettingsTest::password()
{
    QFETCH(QString, plain);

    const QString stored = AppSettings::obfuscate(plain);
    QCOMPARE(AppSettings::deobfuscate(stored), plain);
    if (plain.isEmpty()) {
        QVERIFY(stored.isEmpty());
    } else {
        QVERIFY(stored != plain);
        // Standard Base64 with padding of the UTF-8 bytes, each XORed with the key.
        QByteArray bytes = plain.toUtf8();
        const char *key = buildconfig::kScrambleKey;
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(bytes.at(i) ^ key[i % 17]);
        QCOMPARE(stored, QString::fromLatin1(bytes.toBase64()));
        // Line breaks and the like inside the stored text are skipped.
        QCOMPARE(AppSettings::deobfuscate(stored.left(3) + QStringLiteral("\n ") + stored.mid(3)),
                 plain);
    }

    AppSettings written(offline());
    written.smtpPass = plain;
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        written.save(store);
    }
    QSettings store(freshCopy(), QSettings::IniFormat);
    QCOMPARE(store.value("alerts/smtpPass").toString(), stored);
    AppSettings read(offline());
    // Matters most for the empty row: a load that skipped an empty password would leave this text
    // in place.
    read.smtpPass = QStringLiteral("stale");
    read.load(store);
    QCOMPARE(read.smtpPass, plain);
}

void AppSettingsTest::estimatedBytesPerSecond_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("quality");
    // QFETCH() needs the column's exact type, which is why each expected number is written as a
    // qint64.
    QTest::addColumn<qint64>("expected");

    // Two bytes a sample: 44100 * 2 channels * 2 bytes = 176400. Bitrate and quality are filled in
    // but have no part in the result.
    QTest::newRow("wav 44100 stereo") << 2 << 44100 << 2 << 64 << 3 << qint64(176400);
    QTest::newRow("wav 48000 mono") << 2 << 48000 << 1 << 64 << 3 << qint64(96000);
    // 55 percent of the WAV rate: 176400 * 0.55 = 97020. The mono row below works out the same
    // way, 22050 * 2 * 0.55 = 24255.
    QTest::newRow("flac 44100 stereo") << 3 << 44100 << 2 << 64 << 3 << qint64(97020);
    QTest::newRow("flac 22050 mono") << 3 << 22050 << 1 << 64 << 3 << qint64(24255);
    // 14000 bytes a second are 112 kbit/s. The mono row at the same quality expects half of that,
    // 7000.
    QTest::newRow("ogg q3 stereo") << 1 << 44100 << 2 << 64 << 3 << qint64(14000);
    // The bitrate alone decides: 32 * 1000 / 8 = 4000, with neither the sample rate nor the
    // channels counted.
    QTest::newRow("opus 32k mono") << 5 << 44100 << 1 << 32 << 3 << qint64(4000);
    QTest::newRow("opus 64k stereo") << 5 << 48000 << 2 << 64 << 3 << qint64(8000);
    QTest::newRow("ogg q3 mono") << 1 << 44100 << 1 << 64 << 3 << qint64(7000);
    QTest::newRow("ogg q0 mono") << 1 << 44100 << 1 << 64 << 0 << qint64(4000);
    QTest::newRow("ogg q1 mono") << 1 << 44100 << 1 << 64 << 1 << qint64(5000);
    // A quality far beyond the usual range must still give a sensible figure: 62500 bytes are 500
    // kbit/s, and mono again expects half, 31250.
    QTest::newRow("ogg q42 stereo") << 1 << 44100 << 2 << 64 << 42 << qint64(62500);
    QTest::newRow("ogg q42 mono") << 1 << 44100 << 1 << 64 << 42 << qint64(31250);
    QTest::newRow("ogg q-9 stereo") << 1 << 44100 << 2 << 64 << -9 << qint64(5625);
    // Half of the stereo figure 5625 would be about 2812, yet 4000 is expected, the same as for
    // quality 0 in mono: the mono estimate does not fall below 32 kbit/s here.
    QTest::newRow("ogg q-9 mono") << 1 << 44100 << 1 << 64 << -9 << qint64(4000);
    QTest::newRow("mp3 64") << 0 << 44100 << 2 << 64 << 3 << qint64(8000);
    QTest::newRow("m4a 128") << 4 << 44100 << 2 << 128 << 3 << qint64(16000);
}

void AppSettingsTest::estimatedBytesPerSecond()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(int, quality);
    QFETCH(qint64, expected);

    AppSettings s(offline());
    s.codec = Codec(codec);
    s.sampleRate = rate;
    s.channels = channels;
    s.bitrate = bitrate;
    s.vorbisQuality = quality;
    QCOMPARE(s.recordingConfig().estimatedBytesPerSecond(), expected);
}

void AppSettingsTest::fileIsOwnerOnly_data()
{
    QTest::addColumn<bool>("existedBefore");

    QTest::newRow("new file") << false;
    QTest::newRow("existing 0644") << true;
}

void AppSettingsTest::fileIsOwnerOnly()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, existedBefore);

    if (existedBefore) {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[general]\nlanguage=fr\n");
        f.close();
        // Set explicitly, because the mode of a newly created file depends on the umask of whoever
        // runs the tests.
        QVERIFY(::chmod(QFile::encodeName(iniPath()).constData(), 0644) == 0);
        QCOMPARE(fileMode(iniPath()), 0644);
    }

    AppSettings s(offline());
    // The credential store is unreachable, so this password goes into the file itself, which is
    // the reason for keeping other users out.
    s.smtpPass = QStringLiteral("not for others");
    QSettings store(iniPath(), QSettings::IniFormat);
    s.save(store);
    // Checked while the store is still open, so the mode has to be right as soon as save()
    // returns. It must not depend on the umask or on the mode the file had before.
    QCOMPARE(fileMode(iniPath()), 0600);
#else
    QSKIP("file modes are POSIX");
#endif
}

void AppSettingsTest::passwordPlace_data()
{
    // A null text is "absent": no credential, no key in the settings file, no edit.
    QTest::addColumn<QString>("inStore");
    // Given in plain text; the test scrambles it before writing it to the file.
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("user");
    // Reachability is set apart for load and save, so a row can lose the store, or get it back,
    // between the two.
    QTest::addColumn<bool>("reachableAtLoad");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("noticeAfterLoad");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("reachableAtSave");
    QTest::addColumn<QString>("storeAfter");
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<bool>("noticeAfterSave");
    // What a new settings object finds at the next start, when the store is reachable in every
    // row.
    QTest::addColumn<QString>("reloaded");

    const QString none;
    const QString cleared = QStringLiteral("");
    const QString user = QStringLiteral("logger");
    const QString pw = QStringLiteral("pw-in-store");
    const QString old = QStringLiteral("pw-in-file");
    const QString typed = QStringLiteral("pw-typed");

    // The normal case: load takes the password from the store, and a save without an edit changes
    // neither place.
    QTest::newRow("store holds it")
        << pw << none << user << true << pw << false << none << true << pw << none << false << pw;
    // The password is loaded from the file, and the next save moves it into the store and drops
    // the key, so afterwards it is kept in one place.
    QTest::newRow("file migrates") << none << old << user << true << old << false << none << true
                                   << old << none << false << old;
    // Only a save that missed the store leaves the key, so it is newer than the credential.
    QTest::newRow("file newer than credential")
        << pw << old << user << true << old << false << none << true << old << none << false << old;
    QTest::newRow("new password") << pw << none << user << true << pw << false << typed << true
                                  << typed << none << false << typed;
    // A cleared password removes the entry instead of storing an empty one, and the file gets no
    // key either.
    QTest::newRow("cleared") << pw << none << user << true << pw << false << cleared << true << none
                             << none << false << cleared;
    // The store keeps the old "pw-in-store" because it could not be reached, and the new password
    // goes into the file with a notice. At the next start the file's key wins over the older
    // credential, so "pw-typed" is loaded.
    QTest::newRow("store gone at save") << pw << none << user << true << pw << false << typed
                                        << false << pw << typed << true << typed;
    // The empty key outranks the stale credential: a cleared password does not come back.
    QTest::newRow("cleared while store gone")
        << pw << none << user << true << pw << false << cleared << false << pw << cleared << false
        << cleared;
    // Not read is not empty: saving again must not wipe it.
    QTest::newRow("store gone at load") << pw << none << user << false << cleared << true << none
                                        << true << pw << none << false << pw;
    // A password typed after a failed read does replace the unread credential, unlike in the row
    // above, where nothing was typed and the credential stays.
    QTest::newRow("store gone at load, new typed")
        << pw << none << user << false << cleared << true << typed << true << typed << none << false
        << typed;
    // The store is out of reach both times, so the file keeps the password and the notice appears
    // after load and after save.
    QTest::newRow("no store, file only") << none << old << user << false << old << true << none
                                         << false << none << old << true << old;
    // Without a user name and password there is nothing to warn about, so an unreachable store
    // brings no notice.
    QTest::newRow("no store, no password") << none << none << none << false << cleared << false
                                           << none << false << none << none << false << cleared;
}

void AppSettingsTest::passwordPlace()
{
    QFETCH(QString, inStore);
    QFETCH(QString, inFile);
    QFETCH(QString, user);
    QFETCH(bool, reachableAtLoad);
    QFETCH(QString, loaded);
    QFETCH(bool, noticeAfterLoad);
    QFETCH(QString, edit);
    QFETCH(bool, reachableAtSave);
    QFETCH(QString, storeAfter);
    QFETCH(QString, fileAfter);
    QFETCH(bool, noticeAfterSave);
    QFETCH(QString, reloaded);

    const auto system = std::make_shared<MemoryCredentials::Shared>();
    if (!inStore.isNull())
        system->entries.insert(kCredentialKey, inStore);
    {
        // Closed before the settings object opens the same path, as if an earlier run had left the
        // file behind.
        QSettings file(iniPath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("alerts/smtpUser"), user);
        if (!inFile.isNull())
            file.setValue(QStringLiteral("alerts/smtpPass"), AppSettings::obfuscate(inFile));
    }

    AppSettings s(credentials(system));
    // Every row has to replace this text, including those that load nothing, where the member must
    // end up empty.
    s.smtpPass = QStringLiteral("stale");
    system->reachable = reachableAtLoad;
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        s.load(store);
    }
    QCOMPARE(s.smtpPass, loaded);
    QCOMPARE(!s.credentialNotice().isEmpty(), noticeAfterLoad);

    // A null edit means the user left the field alone, so the save sees just what load() put
    // there.
    if (!edit.isNull())
        s.smtpPass = edit;
    system->reachable = reachableAtSave;
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        s.save(store);
    }
    QCOMPARE(!s.credentialNotice().isEmpty(), noticeAfterSave);
    // Presence is checked apart from the value, because value() of a missing key gives a null
    // text, which compares equal to an empty one.
    QCOMPARE(system->entries.contains(kCredentialKey), !storeAfter.isNull());
    if (!storeAfter.isNull())
        QCOMPARE(system->entries.value(kCredentialKey), storeAfter);

    const QString copy = freshCopy();
    // Searches the raw bytes, so a readable password would be found under any key and not just the
    // expected one.
    const QByteArray bytes = readAll(copy);
    for (const QString &secret : {inStore, inFile, edit}) {
        // Empty texts are skipped because contains() is true for an empty needle, which would fail
        // the row.
        if (!secret.isEmpty())
            QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));
    }
    QSettings after(copy, QSettings::IniFormat);
    // An empty key and no key are different outcomes: the first says the password was cleared, the
    // second that the store is to be asked.
    QCOMPARE(after.contains(QStringLiteral("alerts/smtpPass")), !fileAfter.isNull());
    if (!fileAfter.isNull())
        QCOMPARE(AppSettings::deobfuscate(after.value("alerts/smtpPass").toString()), fileAfter);

    // The next start, with the store there again.
    system->reachable = true;
    // A new object over the same entries has nothing from the first one to fall back on; it sees
    // just the store and the copied file.
    AppSettings next(credentials(system));
    next.load(after);
    QCOMPARE(next.smtpPass, reloaded);
}

// An object that never read the password has not seen it cleared.
void AppSettingsTest::saveBeforeLoadKeepsCredential()
{
    const auto system = std::make_shared<MemoryCredentials::Shared>();
    system->entries.insert(kCredentialKey, QStringLiteral("kept"));
    AppSettings s(credentials(system));
    QSettings store(iniPath(), QSettings::IniFormat);
    // The password member is empty here, yet this save must not be taken for a clearing.
    s.save(store);
    QCOMPARE(system->entries.value(kCredentialKey), QStringLiteral("kept"));
    // An empty key would do harm even with the credential intact, since it outranks the credential
    // at the next load and "kept" would no longer be found.
    QVERIFY(!store.contains(QStringLiteral("alerts/smtpPass")));
}

void AppSettingsTest::nativeStore()
{
    const auto system = std::make_shared<MemoryCredentials::Shared>();
    AppSettings written(credentials(system));
    setNonDefaults(written);
    // Without an argument, save() goes to the default store, which the redirected XDG directory
    // puts inside the temporary folder.
    written.save();

    QVERIFY(QFile::exists(nativePath()));
#ifdef Q_OS_UNIX
    QCOMPARE(fileMode(nativePath()), 0600);
#endif
    QCOMPARE(QSettings(nativePath(), QSettings::IniFormat).value("output/serial").toInt(), 77);
    QVERIFY(!QSettings(nativePath(), QSettings::IniFormat).contains("alerts/smtpPass"));
    // The store is reachable in this test, so the password belongs there and the file must not
    // hold the key at all.
    QCOMPARE(system->entries.value(kCredentialKey), written.smtpPass);

    // An older time stamp makes QSettings read the file again instead of serving what it
    // wrote from memory, so the load below sees the disk as the next start would.
    QFile file(nativePath());
    // setFileTime() needs an open file, and ReadWrite keeps the contents; WriteOnly alone would
    // truncate the store before it is read back.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();

    // Shares the credential entries with the first object, without which the password could not
    // come back and compareAll() would fail.
    AppSettings read(credentials(system));
    read.load();
    compareAll(read, written);
}

void AppSettingsTest::startWithSystem()
{
#ifndef Q_OS_UNIX
    QSKIP("the desktop-entry registration is the XDG one");
#endif
    const QString entryPath = autostartDir() + QStringLiteral("/corvelle.desktop");
    const QString otherPath = autostartDir() + QStringLiteral("/other.desktop");
    QCOMPARE(autostart::location(), entryPath);

    QVERIFY(QDir().mkpath(autostartDir()));
    // Another program's entry in the same folder; it is compared byte for byte at the end, after
    // the program's own entry has come and gone.
    const QByteArray other = "[Desktop Entry]\nType=Application\nName=Other\nExec=other %u\n";
    {
        QFile f(otherPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(other);
    }

    AppSettings s(offline());
    s.startWithSystem = true;
    s.applyStartWithSystem();
    const QStringList lines =
        QString::fromUtf8(readAll(entryPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    const QStringList exec = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
    // Exactly one Exec line, so an entry that gained a second one would be noticed.
    QCOMPARE(exec.size(), 1);
    // Checked below for characters that would need escaping, because a build folder with a percent
    // sign or a dollar sign would make the simple comparison wrong.
    const QString program = QCoreApplication::applicationFilePath();
    // A build path needs no escaping, so the quoted path is all there is.
    QVERIFY(!program.contains(QRegularExpression(QStringLiteral("[\"`$\\\\%]"))));
    QCOMPARE(exec.first(), QStringLiteral("Exec=\"") + program + QLatin1Char('"'));

    s.startWithSystem = false;
    s.applyStartWithSystem();
    QVERIFY(!QFile::exists(entryPath));
    // Turning it off twice is harmless.
    QVERIFY(autostart::apply(false, program));
    QCOMPARE(readAll(otherPath), other);
}

void AppSettingsTest::autostartQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");

    // Two layers of escaping add up. Inside the quotes the Exec rules put a backslash before ", $
    // and \, and the desktop entry's own string rules then double each backslash. So $x becomes
    // \$x and then \\$x, and \y becomes \\y and then \\\\y.
    QTest::newRow("quote dollar backslash")
        << QStringLiteral("/opt/odd \"dir\"/$x\\y/corvelle")
        << QStringLiteral(R"("/opt/odd \\"dir\\"/\\$x\\\\y/corvelle")");
    // A percent sign starts a field code in an Exec line, so it is doubled and gets no backslash;
    // the backticks take the two layers described above.
    QTest::newRow("backtick percent") << QStringLiteral("/opt/100%/`b`/corvelle")
                                      << QStringLiteral(R"("/opt/100%%/\\`b\\`/corvelle")");
    // A space needs nothing beyond the quotes around the whole path.
    QTest::newRow("space only") << QStringLiteral("/opt/my apps/corvelle")
                                << QStringLiteral(R"("/opt/my apps/corvelle")");
}

void AppSettingsTest::autostartQuoting()
{
#ifndef Q_OS_UNIX
    QSKIP("the desktop-entry registration is the XDG one");
#endif
    QFETCH(QString, program);
    QFETCH(QString, exec);

    QVERIFY(autostart::apply(true, program));
    const QStringList lines = QString::fromUtf8(readAll(autostart::location()))
                                  .split(QLatin1Char('\n'))
                                  .filter(QRegularExpression(QStringLiteral("^Exec=")));
    // Comparing with a list of one checks the text and that there is no second Exec line.
    QCOMPARE(lines, QStringList{QStringLiteral("Exec=") + exec});
    // Part of the test and also its tidying up: cleanup() removes just the INI file, so an entry
    // left here would still be there for the next row.
    QVERIFY(autostart::apply(false, program));
    QVERIFY(!QFile::exists(autostart::location()));
}

// Runs the tests under a QCoreApplication, so no display is needed, while applicationFilePath()
// still works. The include below brings in the meta-object code that Q_OBJECT needs for a class
// declared in a .cpp file.
QTEST_GUILESS_MAIN(AppSettingsTest)
#include "tst_appsettings.moc"
