/*
 * Moves the user's settings between public members and a QSettings store, and hands them to the
 * engines as small config structs. One table from keys() drives both directions: load() assigns
 * each entry from the store or from a fresh object's default, and save() writes each entry back.
 * The SMTP password takes its own path, first to the credential store and otherwise scrambled into
 * the settings store, with m_inCredentials and m_passwordKnown carrying what was learnt at load
 * into the next save. Load before saving, since save() writes every table entry and would replace
 * stored values with whatever the members hold.
 */
#include "app/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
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

// The array's size counts the terminating NUL, which must stay out of the XOR: 18 bytes give a
// length of 17.
constexpr int kKeyLength = sizeof(buildconfig::kScrambleKey) - 1;
// A key of another length would wrap at another byte, so longer passwords already in a settings
// file would no longer unscramble.
static_assert(kKeyLength == 17, "the scramble key must be 17 characters");

// The INI store writes a group named "general" as "[%General]" and reads it back as "General":
// the name is reserved there for keys outside any group. Read whichever spelling is present.
QString generalGroup(const QSettings &s)
{
    // childGroups() lists groups below the current one, so this has to be called before any
    // beginGroup().
    const QStringList groups = s.childGroups();
    // With both spellings present, or neither, "general" wins; that is also the spelling save()
    // writes.
    if (!groups.contains(QStringLiteral("general")) && groups.contains(QStringLiteral("General")))
        return QStringLiteral("General");
    return QStringLiteral("general");
}

// Stored numbers outside the known ones read as they always did: an unknown source as the
// input device, an unknown close action as asking.
CaptureSource captureSourceFromInt(int value)
{
    // Takes the stored number: 0 and 2 are matched, while 1, -1 or 7 all end in the default
    // branch.
    switch (value) {
    case 0:
        return CaptureSource::Loopback;
    case 2:
        return CaptureSource::Stream;
    default:
        return CaptureSource::InputDevice;
    }
}

// Text that is no number arrives here as 0 from toInt() and so reads as Ask too.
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

// The overloads let plain() pick the conversion from the member's type. They take the member by
// reference, so a member of a type without an overload fails to compile instead of being converted
// silently.
void fromStored(const QVariant &v, bool &member)
{
    // An INI file gives its values back as text: "false", "0" and an empty text read as false,
    // other text as true.
    member = v.toBool();
}

void fromStored(const QVariant &v, int &member)
{
    // Text that is no number becomes 0, not the default, and no range is checked; a setting that
    // needs limits gets its own entry in keys(), as sampleRate does.
    member = v.toInt();
}

void fromStored(const QVariant &v, double &member)
{
    member = v.toDouble();
}

void fromStored(const QVariant &v, QString &member)
{
    member = v.toString();
}

void fromStored(const QVariant &v, QByteArray &member)
{
    member = v.toByteArray();
}

void fromStored(const QVariant &v, QDateTime &member)
{
    // Text that is no date gives an invalid QDateTime, the same state a fresh lastCheck has.
    member = v.toDateTime();
}

// A member stored as its own type.
template <auto Member> AppSettings::Key plain(const char *group, const char *name)
{
    // Member is a template argument, not a capture, so both lambdas convert to the bare function
    // pointers that Key holds.
    return {group, name, [](const AppSettings &s) { return QVariant(s.*Member); },
            [](AppSettings &s, const QVariant &v) { fromStored(v, s.*Member); }};
}

// An enumeration stored as its number; FromInt says what an unknown number reads as.
template <auto Member, auto FromInt> AppSettings::Key number(const char *group, const char *name)
{
    // The number goes through FromInt instead of a cast, so a member never takes a value that its
    // conversion function does not return.
    return {group, name, [](const AppSettings &s) { return QVariant(int(s.*Member)); },
            [](AppSettings &s, const QVariant &v) { s.*Member = FromInt(v.toInt()); }};
}

} // namespace

// The table is built once, on the first call, and shared by all instances: its entries hold
// functions that take the object, never an object. Renaming a group or name here makes the old
// stored value unreachable, and the setting then loads as its default.
const QList<AppSettings::Key> &AppSettings::keys()
{
    using S = AppSettings;
    static const QList<Key> table = {
        number<&S::captureSource, &captureSourceFromInt>("capture", "backend"),
        plain<&S::deviceId>("capture", "deviceId"),
        plain<&S::deviceLabel>("capture", "deviceLabel"),
        plain<&S::playbackId>("capture", "playbackId"),
        plain<&S::asio>("capture", "asio"),
        plain<&S::streamUrl>("capture", "streamUrl"),
        plain<&S::streamReconnect>("capture", "streamReconnect"),
        plain<&S::streamStall>("capture", "streamStall"),

        plain<&S::inputGainDb>("levels", "inputGainDb"),
        plain<&S::softLimit>("levels", "softLimit"),

        // By its text, not its number.
        {"format", "codec", [](const S &s) { return QVariant(QString(codecInfo(s.codec).text)); },
         [](S &s, const QVariant &v) { s.codec = codecFromText(v.toString()); }},
        // A hand-edited rate the encoders refuse would only fail at the next start of recording.
        {"format", "sampleRate", [](const S &s) { return QVariant(s.sampleRate); },
         [](S &s, const QVariant &v) {
             // For example, 48000 is kept, while 96000 or unreadable text (0) becomes 44100.
             s.sampleRate = sampleRates().contains(v.toInt()) ? v.toInt() : 44100;
         }},
        plain<&S::bitrate>("format", "bitrate"),
        {"format", "channels", [](const S &s) { return QVariant(s.channels); },
         [](S &s, const QVariant &v) { s.channels = v.toInt() > 1 ? 2 : 1; }},
        plain<&S::vorbisQuality>("format", "vorbisQuality"),

        plain<&S::folder>("output", "folder"),
        plain<&S::fileTemplate>("output", "template"),
        plain<&S::serial>("output", "serial"),
        plain<&S::splitMinutes>("output", "splitMinutes"),
        plain<&S::alignToClock>("output", "alignToClock"),

        plain<&S::housekeepingEnabled>("housekeeping", "enabled"),
        plain<&S::housekeepingDays>("housekeeping", "days"),

        // The password lives apart: loadPassword() and savePassword().
        plain<&S::silenceNotify>("alerts", "silenceNotify"),
        plain<&S::email>("alerts", "email"),
        plain<&S::subject>("alerts", "subject"),
        plain<&S::silenceSeconds>("alerts", "seconds"),
        plain<&S::thresholdDb>("alerts", "thresholdDb"),
        plain<&S::smtpHost>("alerts", "smtpHost"),
        plain<&S::smtpUser>("alerts", "smtpUser"),
        plain<&S::smtpPort>("alerts", "smtpPort"),
        plain<&S::from>("alerts", "from"),
        plain<&S::tls>("alerts", "tls"),

        number<&S::triggerKind, &triggerKindFromInt>("trigger", "kind"),
        plain<&S::serialPort>("trigger", "serialPort"),
        plain<&S::baud>("trigger", "baud"),
        plain<&S::line>("trigger", "line"),
        plain<&S::invert>("trigger", "invert"),
        plain<&S::onCommand>("trigger", "onCommand"),
        plain<&S::offCommand>("trigger", "offCommand"),
        plain<&S::midiDevice>("trigger", "midiDevice"),
        plain<&S::midiDeviceName>("trigger", "midiDeviceName"),
        plain<&S::midiChannel>("trigger", "midiChannel"),
        plain<&S::midiNumber>("trigger", "midiNumber"),
        plain<&S::holdSeconds>("trigger", "holdSeconds"),

        plain<&S::updatesUrl>("updates", "url"),
        plain<&S::checkAtStartup>("updates", "checkAtStartup"),
        plain<&S::lastCheck>("updates", "lastCheck"),
        plain<&S::skippedVersion>("updates", "skippedVersion"),

        plain<&S::webEnabled>("web", "enabled"),
        plain<&S::webAddress>("web", "address"),
        plain<&S::webPort>("web", "port"),
        plain<&S::webCertificate>("web", "certificate"),
        plain<&S::webKey>("web", "key"),
        plain<&S::webPasswordHash>("web", "passwordHash"),

        plain<&S::startWithSystem>("general", "startWithSystem"),
        number<&S::closeAction, &closeActionFromInt>("general", "closeAction"),
        number<&S::theme, &Theme::fromInt>("general", "theme"),
        plain<&S::taskbarButton>("general", "taskbarButton"),
        plain<&S::restartOnCrash>("general", "restartOnCrash"),
        plain<&S::language>("general", "language"),

        plain<&S::autoMode>("state", "auto"),
        // An empty text reads as every hour.
        {"state", "schedule", [](const S &s) { return QVariant(s.schedule.toString()); },
         [](S &s, const QVariant &v) {
             const QString text = v.toString();
             if (text.isEmpty()) {
                 // Starts from a new Schedule, so that nothing of the one held before the load
                 // remains.
                 s.schedule = Schedule();
                 s.schedule.fill();
             } else {
                 s.schedule = Schedule::fromString(text);
             }
         }},
        plain<&S::geometry>("state", "geometry"),
    };
    return table;
}

// The first call constructs the object, and with it the default folder, whose path depends on the
// organisation and application names; these must be set before that call.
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
    // load() takes its defaults from a fresh object, so this is also what an absent state/schedule
    // loads as.
    schedule.fill();
}

// Defined here because the header only declares CredentialStore, and unique_ptr needs the complete
// type to delete it.
AppSettings::~AppSettings() = default;

QString AppSettings::defaultFolder()
{
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Log"));
}

std::unique_ptr<QSettings> AppSettings::openStore() const
{
    // The default constructor takes the organisation and application names from QCoreApplication,
    // as the named branch does explicitly; both must be set by then.
    if (m_storeName.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(QCoreApplication::organizationName(),
                                       QCoreApplication::applicationName() + QLatin1Char('-') +
                                           m_storeName);
}

// setStoreName() does not check its argument, so a caller with a name from outside asks here
// first. An empty name is refused, although an empty storeName() stands for the program's own
// store.
bool AppSettings::isValidStoreName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

bool AppSettings::storeHasKey(const QString &key) const
{
    return openStore()->contains(key);
}

void AppSettings::load()
{
    // The temporary store lives until the end of this full expression, so it outlasts the whole
    // load.
    load(*openStore());
}

void AppSettings::save()
{
    save(*openStore());
}

// The fresh object is built without a credential store, so working out defaults does not touch the
// system's one.
void AppSettings::load(QSettings &s)
{
    // An absent key reads as a fresh object holds it, so each default is written once, at its
    // member.
    const AppSettings defaults{std::unique_ptr<CredentialStore>()};
    const QString general = generalGroup(s);
    for (const Key &key : keys()) {
        const QString group = QLatin1String(key.group) == QLatin1String("general")
                                  ? general
                                  : QString::fromLatin1(key.group);
        // The default passes through the same conversion as a stored value: an absent closeAction
        // is handed over as 0 and comes back as Ask. The two functions of an entry must therefore
        // undo each other.
        key.assign(*this, s.value(group + QLatin1Char('/') + QLatin1String(key.name),
                                  key.stored(defaults)));
    }
    // After the table: what it reports depends on smtpUser.
    s.beginGroup(QStringLiteral("alerts"));
    loadPassword(s);
    s.endGroup();
}

void AppSettings::save(QSettings &s)
{
    // The file may hold the scrambled SMTP password: keep it owner-only from the first byte.
    settingsfile::prepareOwnerOnly(s);

    // Keys are written in full as "group/name", so no group may be open on the store at this
    // point.
    for (const Key &key : keys())
        s.setValue(QLatin1String(key.group) + QLatin1Char('/') + QLatin1String(key.name),
                   key.stored(*this));
    s.beginGroup(QStringLiteral("alerts"));
    savePassword(s);
    s.endGroup();

    // Writes the pending values out first, so that the permissions are then set on the file that
    // holds them.
    s.sync();
    settingsfile::restrictToOwner(s);
    // Comes last, so that receivers find the store written and credentialNotice() up to date. It
    // is emitted on every save, even if no value differs.
    emit changed();
}

// Tries two sources: the credential store is always asked, but a smtpPass key in the settings
// store overrides its answer. With neither available the password is left empty and marked
// unknown.
void AppSettings::loadPassword(QSettings &s)
{
    const QString key = QString::fromLatin1(kCredentialKey);
    QString held;
    const CredentialStore::Result result =
        m_credentials ? m_credentials->read(key, &held) : CredentialStore::Result::Unreachable;
    // Three outcomes are kept apart: a held password, an empty text for known to hold nothing, and
    // unset for no usable answer. savePassword() skips its write only on a known match.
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
        // If the credential store did answer, no notice is needed: the next save moves the
        // password there and drops the key.
        if (!m_inCredentials && !smtpPass.isEmpty())
            m_notice = Notice::KeptInFile;
    } else if (m_inCredentials) {
        smtpPass = *m_inCredentials;
        m_passwordKnown = true;
    } else {
        // Clears what an earlier load may have left. The false flag tells savePassword() that this
        // empty text is not the user's choice.
        smtpPass.clear();
        m_passwordKnown = false;
        // Without a user name no missing password is reported. smtpUser is already current, since
        // load() runs the table first.
        if (!smtpUser.isEmpty())
            m_notice = Notice::NotRead;
    }
}

// Leaves the password in one of three ways: untouched when unknown, in the credential store with
// no key in the file, or scrambled in the file when the credential store did not take it.
void AppSettings::savePassword(QSettings &s)
{
    const QString fileKey = QStringLiteral("smtpPass");
    m_notice = Notice::None;
    // Without this return the empty text would go on to remove() below and delete a password that
    // merely could not be read at load.
    if (smtpPass.isEmpty() && !m_passwordKnown) {
        // Nothing was typed over a password that could not be read: keep the stored one.
        s.remove(fileKey);
        return;
    }
    // From here an empty smtpPass is a deliberate deletion, also in later saves.
    m_passwordKnown = true;
    // Spares the wait for the credential store when some other setting was changed. A null and an
    // empty QString compare equal, so "no password" matches a store known to hold nothing.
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
        // Remembered so that the next save with the same password ends at the comparison above.
        m_inCredentials = smtpPass;
        // A key left behind would win over the credential store at the next load and bring back an
        // old password.
        s.remove(fileKey);
        return;
    }
    // Written even when empty: the key then says that whatever the credential store still
    // holds is stale.
    m_inCredentials.reset();
    // loadPassword() asks whether the key exists, not whether it has text, so an empty value still
    // counts. With m_inCredentials unset, the next save tries the credential store again and
    // removes this key once that succeeds.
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

// Neither load() nor save() calls this, so a change of startWithSystem takes effect only when the
// caller does. The path registered is that of the running executable.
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

// Returns a copy: later changes to the settings reach a recorder only through a newly built
// config. The same holds for the config functions below.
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
    // The silence limits are filed under "alerts" but travel with the recording; alertConfig()
    // carries only the notification side.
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
    // Plain text, and empty when the password could not be read; credentialNotice() tells that
    // case from one never set.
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

// The table in keys() checks loaded rates against this list, so a rate dropped from it loads as
// 44100 from then on.
QList<int> AppSettings::sampleRates()
{
    return {8000, 11025, 16000, 22050, 32000, 44100, 48000};
}

// Base64 turns the scrambled bytes, which may have any value, into ASCII text that a settings file
// can hold. Three UTF-8 bytes become four characters.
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
