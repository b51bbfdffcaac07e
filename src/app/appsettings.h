#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "app/thememode.h"
#include "archive/retentionconfig.h"
#include "capture/captureconfig.h"
#include "core/audioformat.h"
#include "encoding/codec.h"
#include "recording/recordingconfig.h"
#include "scheduling/scheduleconfig.h"
#include "station/alertconfig.h"
#include "triggers/triggerconfig.h"

#include <memory>
#include <optional>

class CredentialStore;
class QSettings;
class QVariant;

// What closing the window does. The settings store the number (general/closeAction).
enum class CloseAction { Ask = 0, MinimiseToTray = 1, Exit = 2 };

// Every user setting, as plain public members whose constructor values are the defaults; a key
// absent from the store loads as that value. Created, read and written on the GUI thread; the
// crash guard reads restartOnCrash from whichever thread faulted. keys() is a constant table,
// readable from any thread.
//
// The SMTP password is kept in the system's credential store; only where none is reachable does
// it stay scrambled in the (owner-only) settings store. load() and save() wait for the
// credential store in a local event loop: they may spin the event loop briefly, up to a few
// seconds when the store does not answer.
class AppSettings : public QObject
{
    Q_OBJECT

public:
    // The process-wide store, created on first use.
    static AppSettings *instance();

    // Tests build their own instances; the program uses instance(). With the system's
    // credential store.
    explicit AppSettings(QObject *parent = nullptr);
    // With the given credential store; null stands for none reachable.
    explicit AppSettings(std::unique_ptr<CredentialStore> credentials, QObject *parent = nullptr);
    ~AppSettings() override;

    // One stored setting, of the table load() and save() both go through: where it is filed and
    // how it converts. The SMTP password is not among them (loadPassword, savePassword).
    struct Key
    {
        const char *group;
        const char *name;
        // The member as save() writes it.
        QVariant (*stored)(const AppSettings &);
        // Sets the member from a stored value; load() passes the stored form of a fresh
        // object's member where the key is absent.
        void (*assign)(AppSettings &, const QVariant &);
    };
    // Every key but the password, in the order save() writes them.
    static const QList<Key> &keys();

    // Reads every key from the native per-user store. Does not emit changed().
    void load();
    // Writes every key, flushes the store, makes it owner-only, then emits changed().
    void save();
    // The same against a given store.
    void load(QSettings &store);
    void save(QSettings &store);

    // The store load() and save() use: empty for the program's own, else one of that name
    // beside it (Corvelle-NAME), for a further station of the same user. Set before load().
    void setStoreName(const QString &name) { m_storeName = name; }
    QString storeName() const { return m_storeName; }
    // A store name is 1 to 64 letters, digits, '-' and '_'.
    static bool isValidStoreName(const QString &name);
    // Whether the store holds "group/name" at all, rather than leaving it to its default.
    bool storeHasKey(const QString &key) const;
    // The native per-user store of storeName(), for a single key written on its own.
    std::unique_ptr<QSettings> openStore() const;

    // A translated log line when the SMTP password is not where it belongs (left scrambled in
    // the settings store, or not readable from the credential store); empty otherwise. Set by
    // the last load() or save().
    QString credentialNotice() const;

    // Registers or unregisters start at logon according to startWithSystem.
    void applyStartWithSystem();

    // The settings as the engines take them.
    RecordingConfig recordingConfig() const;
    CaptureConfig captureConfig() const;
    AlertConfig alertConfig() const;
    TriggerConfig triggerConfig() const;
    ScheduleConfig scheduleConfig() const;
    RetentionConfig retentionConfig() const;

    AudioFormat audioFormat() const;
    // The rates a recording can be made at; a stored rate outside them loads as 44100.
    static QList<int> sampleRates();

    static QString obfuscate(const QString &plain);
    static QString deobfuscate(const QString &stored);

    // capture
    CaptureSource captureSource = CaptureSource::Loopback;
    QByteArray deviceId;
    QString deviceLabel;
    QByteArray playbackId;
    bool asio = false;
    QString streamUrl;
    bool streamReconnect = true;
    int streamStall = 15;

    // levels
    double inputGainDb = 0.0;
    bool softLimit = true;

    // format
    Codec codec = Codec::Mp3;
    int sampleRate = 44100;
    int bitrate = 64;
    int channels = 1;
    int vorbisQuality = 3;

    // output
    QString folder;
    QString fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    int serial = 1;
    int splitMinutes = 60;
    bool alignToClock = true;

    // housekeeping
    bool housekeepingEnabled = true;
    int housekeepingDays = 365;

    // alerts
    bool silenceNotify = false;
    QString email;
    QString subject = QStringLiteral("Corvelle - Silence");
    int silenceSeconds = 10;
    double thresholdDb = -60.0;
    QString smtpHost;
    QString smtpUser;
    QString smtpPass;
    int smtpPort = 465;
    QString from;
    bool tls = true;

    // trigger
    TriggerKind triggerKind = TriggerKind::Off;
    QString serialPort;
    int baud = 9600;
    int line = 0;
    bool invert = false;
    QString onCommand = QStringLiteral("REC ON");
    QString offCommand = QStringLiteral("REC OFF");
    int midiDevice = 0;
    QString midiDeviceName;
    int midiChannel = 0;
    int midiNumber = 60;
    int holdSeconds = 5;

    // updates
    QString updatesUrl;
    bool checkAtStartup = true;
    QDateTime lastCheck;
    QString skippedVersion;

    // web interface: PEM files (both set = HTTPS); the password's stored form (webpassword)
    bool webEnabled = false;
    QString webAddress = QStringLiteral("127.0.0.1");
    int webPort = 8470;
    QString webCertificate;
    QString webKey;
    QString webPasswordHash;

    // general
    bool startWithSystem = false;
    CloseAction closeAction = CloseAction::Ask;
    Theme::Mode theme = Theme::System;
    bool taskbarButton = true;
    bool restartOnCrash = false;
    QString language;

    // state
    bool autoMode = true;
    Schedule schedule;
    QByteArray geometry;

signals:
    void changed();

private:
    enum class Notice { None, KeptInFile, NotRead };

    static QString defaultFolder();
    // Both within the group "alerts".
    void loadPassword(QSettings &store);
    void savePassword(QSettings &store);

    QString m_storeName;
    std::unique_ptr<CredentialStore> m_credentials;
    // What the credential store is known to hold ("" for nothing); unset while unknown.
    std::optional<QString> m_inCredentials;
    // False while smtpPass is a guess: never loaded, or the store could not be read.
    bool m_passwordKnown = false;
    Notice m_notice = Notice::None;
};
