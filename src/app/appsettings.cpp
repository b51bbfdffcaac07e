#include "app/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtMath>

#include <algorithm>
#include <iterator>

#include "app/autostart.h"
#include "app/credentialstore.h"
#include "app/settingsfile.h"
#include "buildconfig.h"

namespace {

// Where the SMTP password is filed in the credential store. One fixed entry, like the one
// setting it replaces: editing the server or user name must not strand it under an old name.
const char kCredentialService[] = "Corvelle";
const char kCredentialKey[] = "alerts/smtpPass";

constexpr int kKeyLength = sizeof(buildconfig::kScrambleKey) - 1;
static_assert(kKeyLength == 17, "the scramble key must be 17 characters");

// The INI store writes a group named "general" as "[%General]" and reads it back as "General":
// the name is reserved there for keys outside any group. Read whichever spelling is present.
QString generalGroup(const QSettings &s)
{
    const QStringList groups = s.childGroups();
    if (!groups.contains(QStringLiteral("general")) && groups.contains(QStringLiteral("General")))
        return QStringLiteral("General");
    return QStringLiteral("general");
}

// Stored numbers outside the known ones read as they always did: an unknown source as the
// input device, an unknown close action as asking.
CaptureSource captureSourceFromInt(int value)
{
    switch (value) {
    case 0:
        return CaptureSource::Loopback;
    case 2:
        return CaptureSource::Stream;
    default:
        return CaptureSource::InputDevice;
    }
}

CloseAction closeActionFromInt(int value)
{
    switch (value) {
    case 1:
        return CloseAction::MinimiseToTray;
    case 2:
        return CloseAction::Exit;
    default:
        return CloseAction::Ask;
    }
}

QByteArray scramble(QByteArray bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes.at(i) ^ buildconfig::kScrambleKey[i % kKeyLength]);
    return bytes;
}

} // namespace

AppSettings *AppSettings::instance()
{
    static AppSettings settings;
    return &settings;
}

AppSettings::AppSettings(QObject *parent)
    : AppSettings(CredentialStore::createSystem(QString::fromLatin1(kCredentialService)), parent)
{
}

AppSettings::AppSettings(std::unique_ptr<CredentialStore> credentials, QObject *parent)
    : QObject(parent), folder(defaultFolder()), m_credentials(std::move(credentials))
{
    schedule.fill();
}

AppSettings::~AppSettings() = default;

QString AppSettings::defaultFolder()
{
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Log"));
}

void AppSettings::load()
{
    QSettings store;
    load(store);
}

void AppSettings::save()
{
    QSettings store;
    save(store);
}

void AppSettings::load(QSettings &s)
{
    s.beginGroup(QStringLiteral("capture"));
    captureSource = captureSourceFromInt(s.value(QStringLiteral("backend"), 0).toInt());
    deviceId = s.value(QStringLiteral("deviceId")).toByteArray();
    deviceLabel = s.value(QStringLiteral("deviceLabel")).toString();
    playbackId = s.value(QStringLiteral("playbackId")).toByteArray();
    asio = s.value(QStringLiteral("asio"), false).toBool();
    streamUrl = s.value(QStringLiteral("streamUrl")).toString();
    streamReconnect = s.value(QStringLiteral("streamReconnect"), true).toBool();
    streamStall = s.value(QStringLiteral("streamStall"), 15).toInt();
    s.endGroup();

    s.beginGroup(QStringLiteral("levels"));
    inputGainDb = s.value(QStringLiteral("inputGainDb"), 0.0).toDouble();
    softLimit = s.value(QStringLiteral("softLimit"), true).toBool();
    s.endGroup();

    s.beginGroup(QStringLiteral("format"));
    codec = codecFromText(s.value(QStringLiteral("codec"), QStringLiteral("mp3")).toString());
    sampleRate = s.value(QStringLiteral("sampleRate"), 44100).toInt();
    // A hand-edited rate the encoders refuse would only fail at the next start of recording.
    if (!sampleRates().contains(sampleRate))
        sampleRate = 44100;
    bitrate = s.value(QStringLiteral("bitrate"), 64).toInt();
    channels = s.value(QStringLiteral("channels"), 1).toInt() > 1 ? 2 : 1;
    vorbisQuality = s.value(QStringLiteral("vorbisQuality"), 3).toInt();
    s.endGroup();

    s.beginGroup(QStringLiteral("output"));
    folder = s.value(QStringLiteral("folder"), folder).toString();
    fileTemplate = s.value(QStringLiteral("template"), fileTemplate).toString();
    serial = s.value(QStringLiteral("serial"), 1).toInt();
    splitMinutes = s.value(QStringLiteral("splitMinutes"), 60).toInt();
    alignToClock = s.value(QStringLiteral("alignToClock"), true).toBool();
    s.endGroup();

    s.beginGroup(QStringLiteral("housekeeping"));
    housekeepingEnabled = s.value(QStringLiteral("enabled"), true).toBool();
    housekeepingDays = s.value(QStringLiteral("days"), 365).toInt();
    s.endGroup();

    s.beginGroup(QStringLiteral("alerts"));
    silenceNotify = s.value(QStringLiteral("silenceNotify"), false).toBool();
    email = s.value(QStringLiteral("email")).toString();
    subject = s.value(QStringLiteral("subject"), subject).toString();
    silenceSeconds = s.value(QStringLiteral("seconds"), 10).toInt();
    thresholdDb = s.value(QStringLiteral("thresholdDb"), -60.0).toDouble();
    smtpHost = s.value(QStringLiteral("smtpHost")).toString();
    smtpUser = s.value(QStringLiteral("smtpUser")).toString();
    loadPassword(s);
    smtpPort = s.value(QStringLiteral("smtpPort"), 465).toInt();
    from = s.value(QStringLiteral("from")).toString();
    tls = s.value(QStringLiteral("tls"), true).toBool();
    s.endGroup();

    s.beginGroup(QStringLiteral("trigger"));
    triggerKind = triggerKindFromInt(s.value(QStringLiteral("kind"), 0).toInt());
    serialPort = s.value(QStringLiteral("serialPort")).toString();
    baud = s.value(QStringLiteral("baud"), 9600).toInt();
    line = s.value(QStringLiteral("line"), 0).toInt();
    invert = s.value(QStringLiteral("invert"), false).toBool();
    onCommand = s.value(QStringLiteral("onCommand"), onCommand).toString();
    offCommand = s.value(QStringLiteral("offCommand"), offCommand).toString();
    midiDevice = s.value(QStringLiteral("midiDevice"), 0).toInt();
    midiDeviceName = s.value(QStringLiteral("midiDeviceName")).toString();
    midiChannel = s.value(QStringLiteral("midiChannel"), 0).toInt();
    midiNumber = s.value(QStringLiteral("midiNumber"), 60).toInt();
    holdSeconds = s.value(QStringLiteral("holdSeconds"), 5).toInt();
    s.endGroup();

    s.beginGroup(QStringLiteral("updates"));
    updatesUrl = s.value(QStringLiteral("url")).toString();
    checkAtStartup = s.value(QStringLiteral("checkAtStartup"), true).toBool();
    lastCheck = s.value(QStringLiteral("lastCheck")).toDateTime();
    skippedVersion = s.value(QStringLiteral("skippedVersion")).toString();
    s.endGroup();

    s.beginGroup(generalGroup(s));
    startWithSystem = s.value(QStringLiteral("startWithSystem"), false).toBool();
    closeAction = closeActionFromInt(s.value(QStringLiteral("closeAction"), 0).toInt());
    theme = Theme::fromInt(s.value(QStringLiteral("theme"), 0).toInt());
    taskbarButton = s.value(QStringLiteral("taskbarButton"), true).toBool();
    restartOnCrash = s.value(QStringLiteral("restartOnCrash"), false).toBool();
    language = s.value(QStringLiteral("language")).toString();
    s.endGroup();

    s.beginGroup(QStringLiteral("state"));
    autoMode = s.value(QStringLiteral("auto"), true).toBool();
    const QString scheduleText = s.value(QStringLiteral("schedule")).toString();
    if (scheduleText.isEmpty()) {
        schedule = Schedule();
        schedule.fill();
    } else {
        schedule = Schedule::fromString(scheduleText);
    }
    geometry = s.value(QStringLiteral("geometry")).toByteArray();
    s.endGroup();
}

void AppSettings::save(QSettings &s)
{
    // The file may hold the scrambled SMTP password: keep it owner-only from the first byte.
    settingsfile::prepareOwnerOnly(s);

    s.beginGroup(QStringLiteral("capture"));
    s.setValue(QStringLiteral("backend"), int(captureSource));
    s.setValue(QStringLiteral("deviceId"), deviceId);
    s.setValue(QStringLiteral("deviceLabel"), deviceLabel);
    s.setValue(QStringLiteral("playbackId"), playbackId);
    s.setValue(QStringLiteral("asio"), asio);
    s.setValue(QStringLiteral("streamUrl"), streamUrl);
    s.setValue(QStringLiteral("streamReconnect"), streamReconnect);
    s.setValue(QStringLiteral("streamStall"), streamStall);
    s.endGroup();

    s.beginGroup(QStringLiteral("levels"));
    s.setValue(QStringLiteral("inputGainDb"), inputGainDb);
    s.setValue(QStringLiteral("softLimit"), softLimit);
    s.endGroup();

    s.beginGroup(QStringLiteral("format"));
    s.setValue(QStringLiteral("codec"), QString(codecInfo(codec).text));
    s.setValue(QStringLiteral("sampleRate"), sampleRate);
    s.setValue(QStringLiteral("bitrate"), bitrate);
    s.setValue(QStringLiteral("channels"), channels);
    s.setValue(QStringLiteral("vorbisQuality"), vorbisQuality);
    s.endGroup();

    s.beginGroup(QStringLiteral("output"));
    s.setValue(QStringLiteral("folder"), folder);
    s.setValue(QStringLiteral("template"), fileTemplate);
    s.setValue(QStringLiteral("serial"), serial);
    s.setValue(QStringLiteral("splitMinutes"), splitMinutes);
    s.setValue(QStringLiteral("alignToClock"), alignToClock);
    s.endGroup();

    s.beginGroup(QStringLiteral("housekeeping"));
    s.setValue(QStringLiteral("enabled"), housekeepingEnabled);
    s.setValue(QStringLiteral("days"), housekeepingDays);
    s.endGroup();

    s.beginGroup(QStringLiteral("alerts"));
    s.setValue(QStringLiteral("silenceNotify"), silenceNotify);
    s.setValue(QStringLiteral("email"), email);
    s.setValue(QStringLiteral("subject"), subject);
    s.setValue(QStringLiteral("seconds"), silenceSeconds);
    s.setValue(QStringLiteral("thresholdDb"), thresholdDb);
    s.setValue(QStringLiteral("smtpHost"), smtpHost);
    s.setValue(QStringLiteral("smtpUser"), smtpUser);
    savePassword(s);
    s.setValue(QStringLiteral("smtpPort"), smtpPort);
    s.setValue(QStringLiteral("from"), from);
    s.setValue(QStringLiteral("tls"), tls);
    s.endGroup();

    s.beginGroup(QStringLiteral("trigger"));
    s.setValue(QStringLiteral("kind"), int(triggerKind));
    s.setValue(QStringLiteral("serialPort"), serialPort);
    s.setValue(QStringLiteral("baud"), baud);
    s.setValue(QStringLiteral("line"), line);
    s.setValue(QStringLiteral("invert"), invert);
    s.setValue(QStringLiteral("onCommand"), onCommand);
    s.setValue(QStringLiteral("offCommand"), offCommand);
    s.setValue(QStringLiteral("midiDevice"), midiDevice);
    s.setValue(QStringLiteral("midiDeviceName"), midiDeviceName);
    s.setValue(QStringLiteral("midiChannel"), midiChannel);
    s.setValue(QStringLiteral("midiNumber"), midiNumber);
    s.setValue(QStringLiteral("holdSeconds"), holdSeconds);
    s.endGroup();

    s.beginGroup(QStringLiteral("updates"));
    s.setValue(QStringLiteral("url"), updatesUrl);
    s.setValue(QStringLiteral("checkAtStartup"), checkAtStartup);
    s.setValue(QStringLiteral("lastCheck"), lastCheck);
    s.setValue(QStringLiteral("skippedVersion"), skippedVersion);
    s.endGroup();

    s.beginGroup(QStringLiteral("general"));
    s.setValue(QStringLiteral("startWithSystem"), startWithSystem);
    s.setValue(QStringLiteral("closeAction"), int(closeAction));
    s.setValue(QStringLiteral("theme"), int(theme));
    s.setValue(QStringLiteral("taskbarButton"), taskbarButton);
    s.setValue(QStringLiteral("restartOnCrash"), restartOnCrash);
    s.setValue(QStringLiteral("language"), language);
    s.endGroup();

    s.beginGroup(QStringLiteral("state"));
    s.setValue(QStringLiteral("auto"), autoMode);
    s.setValue(QStringLiteral("schedule"), schedule.toString());
    s.setValue(QStringLiteral("geometry"), geometry);
    s.endGroup();

    s.sync();
    settingsfile::restrictToOwner(s);
    emit changed();
}

void AppSettings::loadPassword(QSettings &s)
{
    const QString key = QString::fromLatin1(kCredentialKey);
    QString held;
    const CredentialStore::Result result =
        m_credentials ? m_credentials->read(key, &held) : CredentialStore::Result::Unreachable;
    if (result == CredentialStore::Result::Done)
        m_inCredentials = held;
    else if (result == CredentialStore::Result::NotFound)
        m_inCredentials = QString();
    else
        m_inCredentials.reset();

    m_notice = Notice::None;
    if (s.contains(QStringLiteral("smtpPass"))) {
        // Only a save that could not reach the credential store (or a file from before it)
        // leaves the key, so it is newer than anything the store holds.
        smtpPass = deobfuscate(s.value(QStringLiteral("smtpPass")).toString());
        m_passwordKnown = true;
        if (!m_inCredentials && !smtpPass.isEmpty())
            m_notice = Notice::KeptInFile;
    } else if (m_inCredentials) {
        smtpPass = *m_inCredentials;
        m_passwordKnown = true;
    } else {
        smtpPass.clear();
        m_passwordKnown = false;
        if (!smtpUser.isEmpty())
            m_notice = Notice::NotRead;
    }
}

void AppSettings::savePassword(QSettings &s)
{
    const QString fileKey = QStringLiteral("smtpPass");
    m_notice = Notice::None;
    if (smtpPass.isEmpty() && !m_passwordKnown) {
        // Nothing was typed over a password that could not be read: keep the stored one.
        s.remove(fileKey);
        return;
    }
    m_passwordKnown = true;
    if (m_inCredentials && *m_inCredentials == smtpPass) {
        s.remove(fileKey);
        return;
    }

    const QString key = QString::fromLatin1(kCredentialKey);
    CredentialStore::Result result = CredentialStore::Result::Unreachable;
    if (m_credentials)
        result =
            smtpPass.isEmpty() ? m_credentials->remove(key) : m_credentials->write(key, smtpPass);
    if (result == CredentialStore::Result::Done) {
        m_inCredentials = smtpPass;
        s.remove(fileKey);
        return;
    }
    // Written even when empty: the key then says that whatever the credential store still
    // holds is stale.
    m_inCredentials.reset();
    s.setValue(fileKey, obfuscate(smtpPass));
    if (!smtpPass.isEmpty())
        m_notice = Notice::KeptInFile;
}

QString AppSettings::credentialNotice() const
{
    // Translated when asked: the settings are loaded before the translators are installed.
    switch (m_notice) {
    case Notice::KeptInFile:
        return tr("No credential store is reachable: the SMTP password stays scrambled in the "
                  "settings file, which only you can read.");
    case Notice::NotRead:
        return tr("No credential store is reachable: the SMTP password could not be read.");
    case Notice::None:
        break;
    }
    return QString();
}

void AppSettings::applyStartWithSystem()
{
    autostart::apply(startWithSystem, QCoreApplication::applicationFilePath());
}

AudioFormat AppSettings::audioFormat() const
{
    AudioFormat f;
    f.sampleRate = sampleRate;
    f.channels = channels;
    return f;
}

RecordingConfig AppSettings::recordingConfig() const
{
    RecordingConfig c;
    c.folder = folder;
    c.fileTemplate = fileTemplate;
    c.serial = serial;
    c.splitMinutes = splitMinutes;
    c.alignToClock = alignToClock;
    c.encoder.codec = codec;
    c.encoder.bitrate = bitrate;
    c.encoder.vorbisQuality = vorbisQuality;
    c.format = audioFormat();
    c.silenceThresholdDb = thresholdDb;
    c.silenceSeconds = silenceSeconds;
    return c;
}

CaptureConfig AppSettings::captureConfig() const
{
    CaptureConfig c;
    c.source = captureSource;
    c.deviceId = deviceId;
    c.deviceLabel = deviceLabel;
    c.playbackId = playbackId;
    c.asio = asio;
    c.inputGainDb = inputGainDb;
    c.softLimit = softLimit;
    c.streamUrl = streamUrl;
    c.streamReconnect = streamReconnect;
    c.streamStallSeconds = streamStall;
    return c;
}

AlertConfig AppSettings::alertConfig() const
{
    AlertConfig c;
    c.silenceNotify = silenceNotify;
    c.email = email;
    c.subject = subject;
    c.smtpHost = smtpHost;
    c.smtpUser = smtpUser;
    c.smtpPass = smtpPass;
    c.smtpPort = smtpPort;
    c.from = from;
    c.tls = tls;
    return c;
}

TriggerConfig AppSettings::triggerConfig() const
{
    TriggerConfig c;
    c.kind = triggerKind;
    c.serialPort = serialPort;
    c.baud = baud;
    c.line = line;
    c.invert = invert;
    c.onCommand = onCommand;
    c.offCommand = offCommand;
    c.midiDevice = midiDevice;
    c.midiDeviceName = midiDeviceName;
    c.midiChannel = midiChannel;
    c.midiNumber = midiNumber;
    c.holdSeconds = holdSeconds;
    return c;
}

ScheduleConfig AppSettings::scheduleConfig() const
{
    ScheduleConfig c;
    c.autoMode = autoMode;
    c.schedule = schedule;
    return c;
}

RetentionConfig AppSettings::retentionConfig() const
{
    RetentionConfig c;
    c.enabled = housekeepingEnabled;
    c.days = housekeepingDays;
    return c;
}

QList<int> AppSettings::sampleRates()
{
    return {8000, 11025, 16000, 22050, 32000, 44100, 48000};
}

QString AppSettings::obfuscate(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    return QString::fromLatin1(scramble(plain.toUtf8()).toBase64());
}

QString AppSettings::deobfuscate(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    return QString::fromUtf8(scramble(QByteArray::fromBase64(stored.toLatin1())));
}
