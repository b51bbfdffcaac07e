// The settings dialog offscreen, against a private sound server and a real SMTP server.
#include <QApplication>
#include <QAudioDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "app/appsettings.h"
#include "app/credentialstore.h"
#include "encoding/encoder.h"
#include "encoding/ffmpegprogram.h"
#include "net/smtpclient.h"
#include "pulsefixture.h"
#include "recording/recorder.h"
#include "smtpfixture.h"
#include "testhome.h"
#include "triggers/triggersource.h"
#include "ui/alertspage.h"
#include "ui/generalpage.h"
#include "ui/outputpage.h"
#include "ui/recordingpage.h"
#include "ui/settingsdialog.h"
#include "ui/triggerpage.h"
#include "ui/webpage.h"
#include "web/webpassword.h"

namespace {

// Looks a widget up by its object name anywhere below the parent, not only among direct children.
// Gives null when the name or the type does not fit, after a warning with the name. Many callers
// use the result at once without a check, so that warning is what tells which widget a crashed
// test was after.
template <typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Selects by item data, so a test does not depend on the order or wording of the items. When no
// item holds the value, findData() gives -1, the combo ends up with nothing selected and the
// result is false. Selecting the item that is already current raises no change signal, so tests
// start from a different one.
bool selectData(QComboBox *combo, const QVariant &value)
{
    const int index = combo->findData(value);
    combo->setCurrentIndex(index);
    return index >= 0;
}

// Gives the texts in list order, so a caller can check the whole list with a comparison or a
// single entry with contains().
QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Device ids are up to the sound system, so a test that knows only the description has to look the
// id up. An empty id means that no output has this description. Both tests that put the result
// into the settings check for that first, as an empty id would show nothing about keeping a
// device.
QByteArray outputIdOf(const QString &description)
{
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (const QAudioDevice &device : outputs) {
        if (device.description() == description)
            return device.id();
    }
    return QByteArray();
}

// Looks at the settings at every event the application handles, and notes any moment they are
// not what they were at the start: a preview that sets them, even only for a while, is seen.
class SettingsWatch : public QObject
{
public:
    // Copies the three values at construction, so a test has to set them before it creates the
    // watch. The filter sits on the application object and thus sees the events of its objects
    // before they do.
    SettingsWatch()
        : m_template(AppSettings::instance()->fileTemplate),
          m_codec(AppSettings::instance()->codec), m_serial(AppSettings::instance()->serial)
    {
        qApp->installEventFilter(this);
    }
    ~SettingsWatch() override { qApp->removeEventFilter(this); }
    int events = 0;
    QString seen; // the first changed value, as "template codec serial"

protected:
    // Runs ahead of the event's own receiver. Only the first deviation is noted, since seen is
    // written while it is empty; later ones do not overwrite it. Returning false passes the event
    // on, and returning true would swallow it, leaving the dialog dead to keys and clicks.
    bool eventFilter(QObject *, QEvent *) override
    {
        const AppSettings *s = AppSettings::instance();
        ++events;
        if (seen.isEmpty() &&
            (s->fileTemplate != m_template || s->codec != m_codec || s->serial != m_serial))
            seen =
                QStringLiteral("%1 %2 %3").arg(s->fileTemplate).arg(int(s->codec)).arg(s->serial);
        return false;
    }

private:
    QString m_template;
    Codec m_codec;
    int m_serial;
};

// Every key a set of settings saves, as the store holds it.
QVariantMap savedKeys(AppSettings &settings, const QString &path)
{
    // Anything already in the file would turn up among the keys too, so each call in a test is
    // given a file name of its own. The store writes its file when it goes out of scope, which
    // lets a test open the same path again and load from it.
    QSettings store(path, QSettings::IniFormat);
    settings.save(store);
    QVariantMap keys;
    const QStringList names = store.allKeys();
    for (const QString &name : names)
        keys.insert(name, store.value(name));
    return keys;
}

// Turns the page name of a data row into a new page owned by the caller. An unknown name gives
// null, which the test checks before it uses the page, so a mistyped row fails instead of
// crashing.
std::unique_ptr<SettingsPage> newPage(const QString &name)
{
    if (name == QLatin1String("recording"))
        return std::make_unique<RecordingPage>();
    if (name == QLatin1String("output"))
        return std::make_unique<OutputPage>();
    if (name == QLatin1String("triggers"))
        return std::make_unique<TriggerPage>();
    if (name == QLatin1String("alerts"))
        return std::make_unique<AlertsPage>();
    if (name == QLatin1String("general"))
        return std::make_unique<GeneralPage>();
    if (name == QLatin1String("web"))
        return std::make_unique<WebPage>();
    return nullptr;
}

} // namespace

class SettingsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: the first runs once before all tests, the second once
    // after them, and init() ahead of each test and of each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void acceptStoresEveryKeyUnchanged();
    void sourceSwitchKeepsTheDevice();
    void unlistedDeviceKept();
    // A slot ending in _data fills the table for the test of the same name without the ending;
    // that test then runs once for each row and reads the columns with QFETCH.
    void codecOptions_data();
    void codecOptions();
    void triggerOptions_data();
    void triggerOptions();
    void previewFollowsTemplateAndCodecWithoutStoring();
    void previewNeverTouchesTheSettings();
    void folderStoredWithForwardSlashes();
    void smtpTestNeedsServerAndRecipient_data();
    void smtpTestNeedsServerAndRecipient();
    void smtpTestSendsAndWaitsForTheOutcome();
    void smtpTestFailureShown();
    void unchangedAppearanceIsNotReapplied();
    void pageUsesOnlyTheSettingsItIsGiven_data();
    void pageUsesOnlyTheSettingsItIsGiven();
    void webPasswordStoredAsItsHash();

private:
    PulseFixture m_pulse;
    SmtpFixture m_smtp;
    // Holds the saved settings and the paths the tests hand out, and is deleted with its contents
    // when the test object goes.
    QTemporaryDir m_home;
};

// Prepares what the tests share: the home folder, the sound server with its devices and the mail
// server. A failed check here keeps all the tests from running, as none of them would have the
// surroundings it expects.
void SettingsDialogTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // OK saves the settings and registers start at logon: both stay in the test's folder.
    useTestHome(m_home);
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    // A second input device, so that keeping a selection is more than keeping the first item.
    QVERIFY(!m_pulse
                 .pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                         QStringLiteral("master=ci_sink.monitor"),
                         QStringLiteral("source_name=ci_mic2"),
                         QStringLiteral("source_properties=device.description=CI_Second_Mic")})
                 .isNull());
    // The server speaks plain SMTP, which is why the tests that send to it clear the dialog's TLS
    // box first.
    QVERIFY2(m_smtp.start(SmtpFixture::Tls::None, QString(), QString(), &error), qPrintable(error));
}

void SettingsDialogTest::cleanupTestCase()
{
    m_smtp.stop();
    m_pulse.stop();
}

// The settings are one object for the whole process, so what one test sets is still there for the
// next. Only the fields below are put back. Others, such as serial, subject or smtpUser, keep
// their last value, and a test that depends on one has to set it itself.
void SettingsDialogTest::init()
{
    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource::InputDevice;
    s->deviceId = "ci_mic";
    s->deviceLabel = QStringLiteral("CI_Virtual_Mic");
    s->codec = Codec::Mp3;
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->folder = m_home.filePath(QStringLiteral("rec"));
    s->triggerKind = TriggerKind::Off;
    s->smtpHost.clear();
    s->email.clear();
    s->theme = Theme::System;
}

// Fills the settings, opens the dialog, presses OK without touching a widget and expects the same
// values back. It catches a page that rounds, trims or drops a value on the way into its widgets
// and out again, and a field that the pages do not show but OK resets. A new setting needs a line
// in both lists below.
void SettingsDialogTest::acceptStoresEveryKeyUnchanged()
{
    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource::InputDevice;
    s->deviceId = "ci_mic2";
    s->deviceLabel = QStringLiteral("CI_Second_Mic");
    s->playbackId = outputIdOf(PulseFixture::sinkDescription());
    QVERIFY(!s->playbackId.isEmpty());
    s->asio = true;
    s->streamUrl = QStringLiteral("http://127.0.0.1:9/live");
    s->streamReconnect = false;
    s->streamStall = 40;
    s->inputGainDb = 6.5;
    s->softLimit = false;
    s->codec = Codec::Flac;
    s->sampleRate = 48000;
    s->bitrate = 192;
    s->channels = 2;
    s->vorbisQuality = 7;
    s->folder = m_home.filePath(QStringLiteral("archive/log"));
    s->fileTemplate = QStringLiteral("%y-%m-%d_%hh%mm_%sn");
    s->serial = 77;
    s->splitMinutes = 15;
    s->alignToClock = false;
    s->housekeepingEnabled = false;
    s->housekeepingDays = 30;
    s->silenceNotify = true;
    s->email = QStringLiteral("ops@example.org");
    s->subject = QStringLiteral("Dead air");
    s->silenceSeconds = 45;
    s->thresholdDb = -42.5;
    s->smtpHost = QStringLiteral("mail.example.org");
    s->smtpUser = QStringLiteral("ops");
    // The spaces at both ends and the letter outside ASCII are part of the password: trimming it,
    // or saving it in a narrower encoding, would fail the comparisons below.
    s->smtpPass = QStringLiteral(" p\u00e4ss word ");
    s->smtpPort = 2525;
    s->from = QStringLiteral("logger@example.org");
    s->tls = false;
    s->triggerKind = TriggerKind::SerialText;
    // Neither is listed here: OK must keep them, not put the first listed one in their place.
    s->serialPort = QStringLiteral("ttyCorvelleGone");
    s->midiDevice = 9;
    s->midiDeviceName = QStringLiteral("Desk MIDI");
    s->baud = 57600;
    s->line = 2;
    s->invert = true;
    // The spaces belong to the command and must survive, as they do in the password; the second
    // command has none.
    s->onCommand = QStringLiteral(" START ");
    s->offCommand = QStringLiteral("STOP");
    s->midiChannel = 10;
    s->midiNumber = 64;
    s->holdSeconds = 120;
    s->updatesUrl = QStringLiteral("https://127.0.0.1:9/u.json");
    s->checkAtStartup = false;
    s->lastCheck = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    s->skippedVersion = QStringLiteral("9.9");
    s->startWithSystem = true;
    s->closeAction = CloseAction::Exit;
    s->theme = Theme::Dark;
    s->taskbarButton = false;
    s->restartOnCrash = true;
    s->language = QStringLiteral("fr");
    s->autoMode = false;
    Schedule schedule;
    schedule.setMarked(0, 3, true);
    s->schedule = schedule;
    s->geometry = QByteArray("geometry");
    s->webEnabled = true;
    s->webAddress = QStringLiteral("0.0.0.0");
    s->webPort = 18470;
    s->webCertificate = m_home.filePath(QStringLiteral("cert.pem"));
    s->webKey = m_home.filePath(QStringLiteral("key.pem"));
    // Kept in a variable because the comparison below is with this very string, not with a second
    // hash of the same password.
    const QString passwordHash = webpassword::hash(QStringLiteral("letmein"), 1000);
    s->webPasswordHash = passwordHash;

    {
        SettingsDialog dialog;
        auto *device = child<QComboBox>(dialog, "deviceCombo");
        QVERIFY(device);
        // The second microphone is current, so the page went by the stored id and did not simply
        // leave the first entry selected.
        QCOMPARE(device->currentData().toByteArray(), QByteArray("ci_mic2"));
        // An index of -1 means nothing is selected: the stored port is not in the list. The name
        // therefore cannot be read back from the selection, and OK has to keep the one in the
        // settings.
        QCOMPARE(child<QComboBox>(dialog, "serialPortCombo")->currentIndex(), -1);
        // The player it chooses is the archive browser's, which a loopback may record.
        auto *playback =
            qobject_cast<QGroupBox *>(child<QComboBox>(dialog, "playbackCombo")->parentWidget());
        QVERIFY(playback);
        QCOMPARE(playback->title(), QStringLiteral("Archive playback device"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A second settings object that knows only what was saved. Comparing the first one alone would
    // miss a value that OK puts into memory but not on disk.
    AppSettings fresh;
    fresh.load();
    for (const AppSettings *a :
         {static_cast<const AppSettings *>(s), static_cast<const AppSettings *>(&fresh)}) {
        // Tells the two rounds apart, but only the first check prints it. When a later comparison
        // fails, the message does not say whether the value in memory or the one on disk was
        // wrong.
        const QByteArray which = a == s ? "in memory" : "on disk";
        QVERIFY2(a->captureSource == CaptureSource::InputDevice, which);
        QCOMPARE(a->deviceId, QByteArray("ci_mic2"));
        QCOMPARE(a->deviceLabel, QStringLiteral("CI_Second_Mic"));
        QCOMPARE(a->playbackId, outputIdOf(PulseFixture::sinkDescription()));
        QCOMPARE(a->asio, true);
        QCOMPARE(a->streamUrl, QStringLiteral("http://127.0.0.1:9/live"));
        QCOMPARE(a->streamReconnect, false);
        QCOMPARE(a->streamStall, 40);
        QCOMPARE(a->inputGainDb, 6.5);
        QCOMPARE(a->softLimit, false);
        QCOMPARE(a->codec, Codec::Flac);
        QCOMPARE(a->sampleRate, 48000);
        QCOMPARE(a->bitrate, 192);
        QCOMPARE(a->channels, 2);
        QCOMPARE(a->vorbisQuality, 7);
        QCOMPARE(a->folder, m_home.filePath(QStringLiteral("archive/log")));
        QCOMPARE(a->fileTemplate, QStringLiteral("%y-%m-%d_%hh%mm_%sn"));
        QCOMPARE(a->serial, 77);
        QCOMPARE(a->splitMinutes, 15);
        QCOMPARE(a->alignToClock, false);
        QCOMPARE(a->housekeepingEnabled, false);
        QCOMPARE(a->housekeepingDays, 30);
        QCOMPARE(a->silenceNotify, true);
        QCOMPARE(a->email, QStringLiteral("ops@example.org"));
        QCOMPARE(a->subject, QStringLiteral("Dead air"));
        QCOMPARE(a->silenceSeconds, 45);
        QCOMPARE(a->thresholdDb, -42.5);
        QCOMPARE(a->smtpHost, QStringLiteral("mail.example.org"));
        QCOMPARE(a->smtpUser, QStringLiteral("ops"));
        QCOMPARE(a->smtpPass, QStringLiteral(" p\u00e4ss word "));
        QCOMPARE(a->smtpPort, 2525);
        QCOMPARE(a->from, QStringLiteral("logger@example.org"));
        QCOMPARE(a->tls, false);
        QCOMPARE(a->triggerKind, TriggerKind::SerialText);
        QCOMPARE(a->serialPort, QStringLiteral("ttyCorvelleGone"));
        QCOMPARE(a->midiDevice, 9);
        QCOMPARE(a->midiDeviceName, QStringLiteral("Desk MIDI"));
        QCOMPARE(a->baud, 57600);
        QCOMPARE(a->line, 2);
        QCOMPARE(a->invert, true);
        QCOMPARE(a->onCommand, QStringLiteral(" START "));
        QCOMPARE(a->offCommand, QStringLiteral("STOP"));
        QCOMPARE(a->midiChannel, 10);
        QCOMPARE(a->midiNumber, 64);
        QCOMPARE(a->holdSeconds, 120);
        QCOMPARE(a->updatesUrl, QStringLiteral("https://127.0.0.1:9/u.json"));
        QCOMPARE(a->checkAtStartup, false);
        QCOMPARE(a->lastCheck, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        QCOMPARE(a->skippedVersion, QStringLiteral("9.9"));
        QCOMPARE(a->startWithSystem, true);
        QCOMPARE(a->closeAction, CloseAction::Exit);
        QCOMPARE(a->theme, Theme::Dark);
        QCOMPARE(a->taskbarButton, false);
        QCOMPARE(a->restartOnCrash, true);
        QCOMPARE(a->language, QStringLiteral("fr"));
        QCOMPARE(a->autoMode, false);
        // Schedules are compared by their text form, so they count as equal when they print the
        // same.
        QCOMPARE(a->schedule.toString(), schedule.toString());
        QCOMPARE(a->geometry, QByteArray("geometry"));
        QCOMPARE(a->webEnabled, true);
        QCOMPARE(a->webAddress, QStringLiteral("0.0.0.0"));
        QCOMPARE(a->webPort, 18470);
        QCOMPARE(a->webCertificate, m_home.filePath(QStringLiteral("cert.pem")));
        QCOMPARE(a->webKey, m_home.filePath(QStringLiteral("key.pem")));
        QCOMPARE(a->webPasswordHash, passwordHash);
    }
    // OK ran with this switched on. It is turned off and applied again, so that the registration
    // for start at logon does not outlast this test. The checks above leave the function when they
    // fail, and then these two lines do not run.
    s->startWithSystem = false;
    s->applyStartWithSystem();
}

// Takes one dialog through stream, input device and loopback. The item data of the capture combo
// are numbers: 0 is loopback, 1 an input device and 2 a stream. Each switch refills the device
// list, and the test follows which entry is current afterwards.
void SettingsDialogTest::sourceSwitchKeepsTheDevice()
{
    AppSettings *s = AppSettings::instance();
    s->deviceId = "ci_mic2";
    SettingsDialog dialog;
    auto *capture = child<QComboBox>(dialog, "captureCombo");
    auto *device = child<QComboBox>(dialog, "deviceCombo");
    auto *stream = child<QWidget>(dialog, "streamBlock");
    auto *refresh = child<QPushButton>(dialog, "refreshButton");
    QVERIFY(capture && device && stream && refresh);
    QVERIFY(itemTexts(device).contains(QStringLiteral("CI_Virtual_Mic")));
    QCOMPARE(device->currentData().toByteArray(), QByteArray("ci_mic2"));
    QVERIFY(device->isEnabled());
    // The dialog is not shown in this test, so isVisible() would be false for all its widgets.
    // isHidden() tells whether the block itself was hidden, which works without a window on
    // screen.
    QVERIFY(stream->isHidden());

    QVERIFY(selectData(capture, 2));
    QVERIFY(!device->isEnabled());
    QVERIFY(!stream->isHidden());
    // For a stream the list shrinks to a single notice, whose text depends on whether ffmpeg is
    // found on this machine. The notice carries no device id, so the current data is empty.
    QCOMPARE(itemTexts(device),
             QStringList{ffmpegprogram::available()
                             ? QStringLiteral("(decoded by ffmpeg)")
                             : QStringLiteral("(ffmpeg not found - stream logging unavailable)")});
    QCOMPARE(device->currentData().toByteArray(), QByteArray());

    QVERIFY(selectData(capture, 1));
    QVERIFY(device->isEnabled());
    QVERIFY(stream->isHidden());
    QVERIFY(itemTexts(device).contains(QStringLiteral("CI_Virtual_Mic")));
    QVERIFY(itemTexts(device).contains(QStringLiteral("CI_Second_Mic")));
    // The list held only the notice a moment ago, so the id cannot have come back from the combo.
    // The page has to remember the chosen device apart from its list; without that, a look at the
    // stream source would lose the microphone.
    QCOMPARE(device->currentData().toByteArray(), QByteArray("ci_mic2"));

    // Refresh lists the devices anew with nothing changed, and the choice must survive that too.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(device->currentData().toByteArray(), QByteArray("ci_mic2"));

    // Loopback: a playback device that appears meanwhile is listed by Refresh, which keeps the
    // chosen one.
    QVERIFY(selectData(capture, 0));
    QCOMPARE(device->itemText(0), QStringLiteral("Default playback device"));
    // The id of a playback device is the name of its sink, while the text shown is its
    // description. The two are checked separately here, and again after OK.
    QVERIFY(selectData(device, PulseFixture::sinkName().toUtf8()));
    QCOMPARE(device->currentText(), PulseFixture::sinkDescription());
    // pactl prints the number of the module it loaded, followed by a line break. It is kept, and
    // trimmed further down, to unload exactly this module.
    const QString module =
        m_pulse.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                       QStringLiteral("sink_name=ci_extra"),
                       QStringLiteral("sink_properties=device.description=CI_Extra_Output")});
    QVERIFY(!module.isNull());
    QTest::mouseClick(refresh, Qt::LeftButton);
    // The click has already filled the list, so the extra sink can go before its entry is checked.
    // Unloading it first matters because a failed check leaves the function at once, and the sink
    // would then stay for the tests that follow.
    m_pulse.pactl({QStringLiteral("unload-module"), module.trimmed()});
    QVERIFY(itemTexts(device).contains(QStringLiteral("CI_Extra_Output")));
    QCOMPARE(device->currentData().toByteArray(), PulseFixture::sinkName().toUtf8());

    // OK stores three things that belong together: the kind of source, the device id and the text
    // shown for it. The dialog opened with an input device and ci_mic2, so all of them have to
    // change.
    dialog.accept();
    QCOMPARE(s->captureSource, CaptureSource::Loopback);
    QCOMPARE(s->deviceId, PulseFixture::sinkName().toUtf8());
    QCOMPARE(s->deviceLabel, PulseFixture::sinkDescription());
}

// A device that is unplugged while the dialog is open is not replaced by the first one listed.
void SettingsDialogTest::unlistedDeviceKept()
{
    AppSettings *s = AppSettings::instance();
    s->deviceId = "usb_mic_unplugged";
    s->deviceLabel = QStringLiteral("USB Mic");
    SettingsDialog dialog;
    // With nothing selected the combo has no current data. Storing that as it stands would replace
    // the id with an empty one, so OK must leave both id and label alone. The label in the dialog
    // comes from the stored text, as no list entry could supply it.
    QCOMPARE(child<QComboBox>(dialog, "deviceCombo")->currentIndex(), -1);
    QCOMPARE(child<QLabel>(dialog, "sourceLabel")->text(),
             QStringLiteral("<b>Current source:</b> USB Mic"));
    dialog.accept();
    QCOMPARE(s->deviceId, QByteArray("usb_mic_unplugged"));
    QCOMPARE(s->deviceLabel, QStringLiteral("USB Mic"));
}

// The codec column holds the item data of the combo, which for AAC is "m4a". MP3, AAC and Opus are
// set by bitrate and Vorbis by quality; WAV and FLAC are lossless and have neither.
void SettingsDialogTest::codecOptions_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("bitrate");
    QTest::addColumn<bool>("quality");
    QTest::newRow("Ogg Vorbis") << QStringLiteral("ogg") << false << true;
    QTest::newRow("WAV") << QStringLiteral("wav") << false << false;
    QTest::newRow("FLAC") << QStringLiteral("flac") << false << false;
    QTest::newRow("MP3") << QStringLiteral("mp3") << true << false;
    QTest::newRow("AAC") << QStringLiteral("m4a") << true << false;
    QTest::newRow("Opus") << QStringLiteral("opus") << true << false;
}

void SettingsDialogTest::codecOptions()
{
    QFETCH(QString, codec);
    QFETCH(bool, bitrate);
    QFETCH(bool, quality);
    // Start from the opposite state, so that each row sees a change.
    AppSettings::instance()->codec = codec == QLatin1String("ogg") ? Codec::Wav : Codec::Ogg;
    SettingsDialog dialog;
    auto *codecs = child<QComboBox>(dialog, "codecCombo");
    QVERIFY(codecs);
    // The dialog opened on another codec, so this is a real change and its signal fires. The row
    // for "mp3", for example, opens on Ogg with the quality shown, and must end with the quality
    // hidden and the bitrate enabled.
    QVERIFY(selectData(codecs, codec));
    QCOMPARE(child<QComboBox>(dialog, "bitrateCombo")->isEnabled(), bitrate);
    // The two options are switched off in different ways: the bitrate stays in view but disabled,
    // while the quality field disappears together with its label.
    QCOMPARE(!child<QWidget>(dialog, "qualitySpin")->isHidden(), quality);
    QCOMPARE(!child<QLabel>(dialog, "qualityLabel")->isHidden(), quality);
}

// The kinds are the numbers the trigger combo holds as item data. Contact and text both need the
// serial port. Line and invert go with the contact alone, the commands with text alone, and the
// hold time with every kind except off.
void SettingsDialogTest::triggerOptions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("lineAndInvert");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("midi");
    QTest::addColumn<bool>("runOn");
    QTest::newRow("off") << 0 << false << false << false << false << false;
    QTest::newRow("contact") << 1 << true << true << false << false << true;
    QTest::newRow("text") << 2 << true << false << true << false << true;
    QTest::newRow("MIDI") << 3 << false << false << false << true << true;
}

void SettingsDialogTest::triggerOptions()
{
    QFETCH(int, kind);
    QFETCH(bool, serial);
    QFETCH(bool, lineAndInvert);
    QFETCH(bool, text);
    QFETCH(bool, midi);
    QFETCH(bool, runOn);
    // Each row opens on a kind that shows other fields. The MIDI row starts from a serial contact
    // and has to hide the serial block; the rest start from MIDI and have to hide the MIDI block.
    AppSettings::instance()->triggerKind =
        kind == 3 ? TriggerKind::SerialContact : TriggerKind::Midi;
    SettingsDialog dialog;
    auto *trigger = child<QComboBox>(dialog, "triggerCombo");
    QVERIFY(trigger);
    QVERIFY(selectData(trigger, kind));
    QCOMPARE(!child<QWidget>(dialog, "serialBlock")->isHidden(), serial);
    QCOMPARE(child<QComboBox>(dialog, "lineCombo")->isEnabled(), lineAndInvert);
    QCOMPARE(child<QCheckBox>(dialog, "invertCheck")->isEnabled(), lineAndInvert);
    QCOMPARE(!child<QWidget>(dialog, "textBlock")->isHidden(), text);
    QCOMPARE(!child<QWidget>(dialog, "midiBlock")->isHidden(), midi);
    QCOMPARE(child<QSpinBox>(dialog, "holdSpin")->isEnabled(), runOn);
    // The notice depends on the choice as well as on the build: a build without MIDI support shows
    // it only while MIDI is selected, and the other kinds must have it removed.
    const bool unsupported = kind == 3 && !TriggerSource::midiSupported();
    QCOMPARE(trigger->toolTip(),
             unsupported ? QStringLiteral("This build was compiled without MIDI support.")
                         : QString());
}

// Types a template key by key and then changes the codec, expecting the preview to keep up at each
// step. Meanwhile the settings must hold what they held before, first with the dialog open and
// then after Cancel.
void SettingsDialogTest::previewFollowsTemplateAndCodecWithoutStoring()
{
    AppSettings *s = AppSettings::instance();
    s->codec = Codec::Wav;
    SettingsDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *edit = child<QLineEdit>(dialog, "templateEdit");
    auto *preview = child<QLabel>(dialog, "previewLabel");
    auto *codecs = child<QComboBox>(dialog, "codecCombo");
    QVERIFY(edit && preview && codecs);
    // Tab 1 is the second one. It is brought to the front before the edit is given the focus,
    // because a widget on a hidden page cannot hold it.
    child<QTabWidget>(dialog, "tabs")->setCurrentIndex(1);
    edit->clear();
    edit->setFocus();

    QString typed;
    for (const QChar c : QStringLiteral("take_")) {
        QTest::keyClick(edit, c.toLatin1());
        typed += c;
        // Checked after each key, so a preview that is refreshed only when the field loses the
        // focus would fail. After two keys, for example, the text must read "Filename test:
        // ta.wav".
        QCOMPARE(preview->text(), QStringLiteral("Filename test: %1.wav").arg(typed));
    }
    // The percent sign and the letter are one placeholder, so the preview is looked at only once
    // both are typed. The placeholder gives the year in four digits.
    QTest::keyClicks(edit, QStringLiteral("%y"));
    QCOMPARE(preview->text(),
             QStringLiteral("Filename test: take_%1.wav").arg(QDate::currentDate().year()));

    QVERIFY(selectData(codecs, QStringLiteral("flac")));
    // The preview names the extension that would really be written. Without ffmpeg a FLAC
    // recording becomes a WAV file, so choosing FLAC leaves "wav" in the preview on such a
    // machine.
    const QString flac =
        ffmpegprogram::available() ? QStringLiteral("flac") : QStringLiteral("wav");
    QCOMPARE(
        preview->text(),
        QStringLiteral("Filename test: take_%1.%2").arg(QDate::currentDate().year()).arg(flac));
    // The preview borrows the store only for the moment it asks the recorder.
    QCOMPARE(s->fileTemplate, QStringLiteral("%y%m%d-%hh%mm%ss"));
    QCOMPARE(s->codec, Codec::Wav);

    dialog.reject();
    QCOMPARE(s->fileTemplate, QStringLiteral("%y%m%d-%hh%mm%ss"));
    QCOMPARE(s->codec, Codec::Wav);
}

// Makes the same kind of edits as the test before it, but with a SettingsWatch in place while they
// happen. Comparing only at the end would pass even if the preview changed the settings and put
// them back.
void SettingsDialogTest::previewNeverTouchesTheSettings()
{
    AppSettings *s = AppSettings::instance();
    s->codec = Codec::Wav;
    // Set before the dialog opens, so the preview and the watch both start from 42.
    s->serial = 42;
    SettingsDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *edit = child<QLineEdit>(dialog, "templateEdit");
    auto *preview = child<QLabel>(dialog, "previewLabel");
    auto *codecs = child<QComboBox>(dialog, "codecCombo");
    QVERIFY(edit && preview && codecs);
    child<QTabWidget>(dialog, "tabs")->setCurrentIndex(1);
    edit->setFocus();

    const SettingsWatch watch;
    edit->clear();
    // The first n is plain text, and %sn stands for the serial number, filled up to four digits:
    // 42 becomes 0042, and the whole name n0042.
    QTest::keyClicks(edit, QStringLiteral("n%sn"));
    // The serial the next recording takes, under the dialog's template and codec.
    QCOMPARE(preview->text(), QStringLiteral("Filename test: n0042.wav"));
    QVERIFY(selectData(codecs, QStringLiteral("ogg")));
    // The extension is asked of the recorder instead of written out here, so the preview is held
    // to what a recording with this codec would use.
    QCOMPARE(preview->text(),
             QStringLiteral("Filename test: n0042.%1").arg(Recorder::plannedExtension(Codec::Ogg)));
    // Without this an empty note would prove nothing, as the filter might not have run once.
    QVERIFY(watch.events > 0);
    QVERIFY2(watch.seen.isEmpty(), qPrintable(QStringLiteral("settings were %1").arg(watch.seen)));
    // The watch looks only when an event arrives. These comparisons also cover a change made after
    // the last one.
    QCOMPARE(s->fileTemplate, QStringLiteral("%y%m%d-%hh%mm%ss"));
    QCOMPARE(s->codec, Codec::Wav);
    QCOMPARE(s->serial, 42);
}

// The settings keep the folder with forward slashes, while the field shows it with the separators
// of the platform. Where the platform's own separator is the slash, toNativeSeparators() changes
// nothing, yet the typed backslashes must still be stored as slashes.
void SettingsDialogTest::folderStoredWithForwardSlashes()
{
    AppSettings *s = AppSettings::instance();
    {
        SettingsDialog dialog;
        auto *folder = child<QLineEdit>(dialog, "folderEdit");
        QVERIFY(folder);
        QCOMPARE(folder->text(), QDir::toNativeSeparators(s->folder));
        folder->clear();
        // Typed as D:\Radio\Log with a space at the end; the doubled backslashes are only C++
        // escapes.
        QTest::keyClicks(folder, QStringLiteral("D:\\Radio\\Log "));
        dialog.accept();
    }
    // Not trimmed: the folder is kept exactly as typed, separators aside.
    QCOMPARE(s->folder, QStringLiteral("D:/Radio/Log "));
    // A second dialog, opened once the first is gone, can know the folder only from the settings,
    // so it shows that the stored form finds its way back into the field.
    SettingsDialog again;
    QCOMPARE(child<QLineEdit>(again, "folderEdit")->text(),
             QDir::toNativeSeparators(QStringLiteral("D:/Radio/Log ")));
}

// In each row one of the two fields is empty or holds only spaces while the other is usable. The
// rows with spaces fail unless the dialog trims a field before it asks whether there is anything
// in it.
void SettingsDialogTest::smtpTestNeedsServerAndRecipient_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("recipient");
    QTest::newRow("no server") << QString() << QStringLiteral("ops@example.org");
    QTest::newRow("blank server") << QStringLiteral("   ") << QStringLiteral("ops@example.org");
    QTest::newRow("blank recipient") << SmtpFixture::host() << QStringLiteral("  ");
}

// The dialog must turn the request down before it creates a client: a warning appears, the button
// stays usable and the server gets nothing. The port is that of the running server, so a mail sent
// regardless in the row without a recipient would have somewhere to go.
void SettingsDialogTest::smtpTestNeedsServerAndRecipient()
{
    QFETCH(QString, server);
    QFETCH(QString, recipient);
    // The server lives through all the tests and keeps their messages, so only the increase since
    // this point counts.
    const int before = m_smtp.messages().size();
    SettingsDialog dialog;
    child<QLineEdit>(dialog, "smtpHostEdit")->setText(server);
    child<QSpinBox>(dialog, "smtpPortSpin")->setValue(m_smtp.port());
    child<QCheckBox>(dialog, "tlsCheck")->setChecked(false);
    child<QLineEdit>(dialog, "emailEdit")->setText(recipient);
    auto *test = child<QPushButton>(dialog, "testButton");
    QTest::mouseClick(test, Qt::LeftButton);

    // The click has returned with the box still open, so the box does not block its caller. It is
    // found as a child of the dialog.
    auto *box = dialog.findChild<QMessageBox *>();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Test"));
    QCOMPARE(box->text(), QStringLiteral("Enter at least an SMTP server and a recipient address."));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY(test->isEnabled());
    QVERIFY(!dialog.findChild<SmtpClient *>());
    box->button(QMessageBox::Ok)->click();
    // Closing the box does not delete it on the spot. The macro runs the event loop and tries
    // again until the box is gone.
    QTRY_VERIFY(!dialog.findChild<QMessageBox *>());
    // Success here is a wait that runs out. Checking the count at once would miss a mail still on
    // its way.
    QVERIFY(!m_smtp.waitForMessages(before + 1, 300));
}

// The whole way of a test mail: the click starts the client and returns, the button stays disabled
// until the outcome is known, a box reports it, and the server shows what was really sent.
void SettingsDialogTest::smtpTestSendsAndWaitsForTheOutcome()
{
    AppSettings *s = AppSettings::instance();
    s->subject = QStringLiteral("Dead air");
    const int before = m_smtp.messages().size();
    SettingsDialog dialog;
    // This field, the sender and the recipient each get a stray space. The envelope addresses
    // compared at the end have none, so the dialog has to trim what it passes on.
    child<QLineEdit>(dialog, "smtpHostEdit")->setText(QStringLiteral(" ") + SmtpFixture::host());
    child<QSpinBox>(dialog, "smtpPortSpin")->setValue(m_smtp.port());
    child<QCheckBox>(dialog, "tlsCheck")->setChecked(false);
    // The field shows the stored user name, which an earlier test may have left in the shared
    // settings, as init() does not reset it.
    child<QLineEdit>(dialog, "smtpUserEdit")->clear();
    child<QLineEdit>(dialog, "fromEdit")->setText(QStringLiteral("logger@example.org "));
    child<QLineEdit>(dialog, "emailEdit")->setText(QStringLiteral(" ops@example.org"));
    auto *test = child<QPushButton>(dialog, "testButton");
    QTest::mouseClick(test, Qt::LeftButton);
    // Disabled as soon as the click returns, which prevents a second test during the first. No box
    // may be open yet, because there is no outcome to report.
    QVERIFY(!test->isEnabled());
    QVERIFY(!dialog.findChild<QMessageBox *>());

    // The button coming back is the sign that the attempt is over, whether it worked or not, so
    // the box can be looked for directly afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 15000);
    auto *box = dialog.findChild<QMessageBox *>();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Test"));
    QCOMPARE(box->icon(), QMessageBox::Information);
    QVERIFY(!box->text().isEmpty());
    // The client must not stay behind as a child of the dialog, or each press of the button would
    // add another.
    QTRY_VERIFY(!dialog.findChild<SmtpClient *>());

    QVERIFY(m_smtp.waitForMessages(before + 1));
    const SmtpFixture::Message m = m_smtp.messages().last();
    // The test mail has a subject of its own. The "Dead air" in the settings belongs to the
    // silence notice and must not appear here.
    QCOMPARE(m.header(QStringLiteral("Subject")), QStringLiteral("Corvelle test message"));
    QCOMPARE(m.rcptTo, QStringList{QStringLiteral("ops@example.org")});
    QCOMPARE(m.mailFrom, QStringLiteral("logger@example.org"));
    const QString body = QString::fromUtf8(m.body());
    QVERIFY2(body.contains(QStringLiteral("This is a test message from Corvelle.")),
             qPrintable(body));
    QVERIFY2(body.contains(QStringLiteral(
                 "If you received it, silence notifications are configured correctly.")),
             qPrintable(body));
    dialog.reject();
}

void SettingsDialogTest::smtpTestFailureShown()
{
    // A port on which nothing listens any more.
    quint16 port = 0;
    {
        // Listening without a port number lets the system choose a free one. The inner block
        // closes the probe at its end, so the dialog then connects to a port where nobody answers.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    SettingsDialog dialog;
    child<QLineEdit>(dialog, "smtpHostEdit")->setText(SmtpFixture::host());
    child<QSpinBox>(dialog, "smtpPortSpin")->setValue(port);
    child<QCheckBox>(dialog, "tlsCheck")->setChecked(false);
    child<QLineEdit>(dialog, "emailEdit")->setText(QStringLiteral("ops@example.org"));
    auto *test = child<QPushButton>(dialog, "testButton");
    QTest::mouseClick(test, Qt::LeftButton);
    // The button has to come back after a failure as well, or the user could not correct the
    // server and try again.
    QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 15000);
    auto *box = dialog.findChild<QMessageBox *>();
    QVERIFY(box);
    // The title sets this apart from the warning about missing fields, which uses the same icon
    // under the title "Test". The text is only checked to be there.
    QCOMPARE(box->windowTitle(), QStringLiteral("Test failed"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY(!box->text().isEmpty());
}

// Re-applying the appearance replaces the application's style and palette (the toolkit here
// has no settable colour scheme), so an unchanged style object shows it was left alone.
void SettingsDialogTest::unchangedAppearanceIsNotReapplied()
{
    AppSettings *s = AppSettings::instance();
    s->theme = Theme::Dark;
    // The pointer turns null when the style is deleted. That makes the check after OK meaningful:
    // the old style must still exist and still be the one in use, not merely another one at the
    // same address.
    const QPointer<QStyle> style = QApplication::style();
    const QPalette palette = QApplication::palette();
    {
        SettingsDialog dialog;
        QCOMPARE(child<QComboBox>(dialog, "themeCombo")->currentData().toInt(), int(Theme::Dark));
        dialog.accept();
    }
    QVERIFY(style);
    QCOMPARE(QApplication::style(), style.data());
    QCOMPARE(QApplication::palette(), palette);
    QCOMPARE(s->theme, Theme::Dark);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The observation itself: a changed appearance does replace the style.
    {
        // From Qt 6.8 on the colour scheme can be set directly, so a new style object is expected
        // only with older versions, and this block is built only for them.
        SettingsDialog dialog;
        QVERIFY(selectData(child<QComboBox>(dialog, "themeCombo"), int(Theme::Light)));
        dialog.accept();
    }
    QCOMPARE(s->theme, Theme::Light);
    // A replaced style is either already deleted, which leaves the pointer null, or still alive
    // but no longer current. Both count as replaced.
    QVERIFY(!style || QApplication::style() != style.data());
#endif
}

// Each row names a page and the keys it owns. A key left out of the list is expected to keep its
// default, so a new field on a page needs its key here. The group in a key does not always match
// the page: capture/playbackId belongs to the general page.
void SettingsDialogTest::pageUsesOnlyTheSettingsItIsGiven_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("keys"); // the keys the page edits
    QTest::newRow("recording") << QStringLiteral("recording")
                               << QStringList{"capture/backend",         "capture/deviceId",
                                              "capture/deviceLabel",     "capture/streamUrl",
                                              "capture/streamReconnect", "levels/inputGainDb",
                                              "levels/softLimit",        "format/codec",
                                              "format/sampleRate",       "format/bitrate",
                                              "format/channels",         "format/vorbisQuality"};
    QTest::newRow("output") << QStringLiteral("output")
                            << QStringList{"output/folder",        "output/template",
                                           "output/splitMinutes",  "output/alignToClock",
                                           "housekeeping/enabled", "housekeeping/days"};
    QTest::newRow("triggers") << QStringLiteral("triggers")
                              << QStringList{"trigger/kind",           "trigger/serialPort",
                                             "trigger/baud",           "trigger/line",
                                             "trigger/invert",         "trigger/onCommand",
                                             "trigger/offCommand",     "trigger/midiDevice",
                                             "trigger/midiDeviceName", "trigger/midiChannel",
                                             "trigger/midiNumber",     "trigger/holdSeconds"};
    QTest::newRow("alerts") << QStringLiteral("alerts")
                            << QStringList{
                                   "alerts/silenceNotify", "alerts/email",       "alerts/subject",
                                   "alerts/seconds",       "alerts/thresholdDb", "alerts/smtpHost",
                                   "alerts/smtpUser",      "alerts/smtpPort",    "alerts/from",
                                   "alerts/tls",           "alerts/smtpPass"};
    QTest::newRow("general") << QStringLiteral("general")
                             << QStringList{"capture/playbackId",      "updates/checkAtStartup",
                                            "general/startWithSystem", "general/closeAction",
                                            "general/theme",           "general/taskbarButton",
                                            "general/restartOnCrash",  "general/language"};
    QTest::newRow("web") << QStringLiteral("web")
                         << QStringList{"web/enabled",     "web/address", "web/port",
                                        "web/certificate", "web/key",     "web/passwordHash"};
}

// A page shows the settings it is handed and writes its own keys, and only those, back into
// the settings it is handed; the process-wide store is neither read nor written.
void SettingsDialogTest::pageUsesOnlyTheSettingsItIsGiven()
{
    QFETCH(QString, page);
    QFETCH(QStringList, keys);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Built with a null credential store, like the other local settings in this test. The alerts
    // row counts on alerts/smtpPass being among the keys in the file.
    AppSettings defaults(std::unique_ptr<CredentialStore>{});
    const QVariantMap d = savedKeys(defaults, dir.filePath(QStringLiteral("defaults.ini")));
    // The process-wide store holds the defaults, unlike the settings the page is handed.
    {
        QSettings store(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        // If a page read the shared settings instead of those it is handed, it would pick up
        // defaults, and the comparison with the given values would fail.
        AppSettings::instance()->load(store);
    }

    AppSettings given(std::unique_ptr<CredentialStore>{});
    given.captureSource = CaptureSource::InputDevice;
    given.deviceId = "ci_mic2";
    given.deviceLabel = QStringLiteral("CI_Second_Mic");
    given.playbackId = outputIdOf(PulseFixture::sinkDescription());
    QVERIFY(!given.playbackId.isEmpty());
    given.asio = true;
    given.streamUrl = QStringLiteral("http://127.0.0.1:9/live");
    given.streamReconnect = false;
    given.streamStall = 40;
    given.inputGainDb = 6.5;
    given.softLimit = false;
    given.codec = Codec::Flac;
    given.sampleRate = 48000;
    given.bitrate = 192;
    given.channels = 2;
    given.vorbisQuality = 7;
    given.folder = m_home.filePath(QStringLiteral("archive/log"));
    given.fileTemplate = QStringLiteral("%y-%m-%d_%hh%mm_%sn");
    given.serial = 77;
    given.splitMinutes = 15;
    given.alignToClock = false;
    given.housekeepingEnabled = false;
    given.housekeepingDays = 30;
    given.silenceNotify = true;
    given.email = QStringLiteral("ops@example.org");
    given.subject = QStringLiteral("Dead air");
    given.silenceSeconds = 45;
    given.thresholdDb = -42.5;
    given.smtpHost = QStringLiteral("mail.example.org");
    given.smtpUser = QStringLiteral("ops");
    given.smtpPass = QStringLiteral(" p\u00e4ss word ");
    given.smtpPort = 2525;
    given.from = QStringLiteral("logger@example.org");
    given.tls = false;
    given.triggerKind = TriggerKind::SerialText;
    // Ports and MIDI inputs as this machine lists them, or the notice that stands for none.
    const auto ports = TriggerSource::availableSerialPorts();
    given.serialPort = ports.isEmpty() ? QString() : ports.first().first;
    const auto inputs = TriggerSource::availableMidiInputs();
    given.midiDevice = inputs.isEmpty() ? -1 : inputs.first().first;
    given.midiDeviceName =
        inputs.isEmpty() ? QStringLiteral("(no MIDI inputs found)") : inputs.first().second;
    given.baud = 57600;
    given.line = 2;
    given.invert = true;
    given.onCommand = QStringLiteral(" START ");
    given.offCommand = QStringLiteral("STOP");
    given.midiChannel = 10;
    given.midiNumber = 64;
    given.holdSeconds = 120;
    given.updatesUrl = QStringLiteral("https://127.0.0.1:9/u.json");
    given.checkAtStartup = false;
    given.lastCheck = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    given.skippedVersion = QStringLiteral("9.9");
    given.startWithSystem = true;
    given.closeAction = CloseAction::Exit;
    given.theme = Theme::Dark;
    given.taskbarButton = false;
    given.restartOnCrash = true;
    given.language = QStringLiteral("fr");
    given.autoMode = false;
    given.geometry = QByteArray("geometry");
    given.webEnabled = true;
    given.webAddress = QStringLiteral("192.0.2.7");
    given.webPort = 18470;
    given.webCertificate = QStringLiteral("/etc/corvelle/cert.pem");
    given.webKey = QStringLiteral("/etc/corvelle/key.pem");
    given.webPasswordHash = webpassword::hash(QStringLiteral("letmein"), 1000);
    const QVariantMap g = savedKeys(given, dir.filePath(QStringLiteral("given.ini")));
    // Checks the test data before the page. If a given value equalled the default, a page that
    // ignored the key would still pass, so each listed key must be saved and must differ.
    for (const QString &key : std::as_const(keys)) {
        QVERIFY2(g.contains(key), qPrintable(key));
        // What this machine lists may be what a fresh store holds.
        if (key != QLatin1String("trigger/serialPort") &&
            key != QLatin1String("trigger/midiDevice"))
            QVERIFY2(g.value(key) != d.value(key), qPrintable(key));
    }

    const std::unique_ptr<SettingsPage> widget = newPage(page);
    QVERIFY(widget);
    // The values travel from given through the widgets into out. As out starts from the defaults,
    // a key that is not the default afterwards was written by the page.
    widget->load(given);
    AppSettings out(std::unique_ptr<CredentialStore>{});
    widget->store(out);
    const QVariantMap o = savedKeys(out, dir.filePath(QStringLiteral("out.ini")));

    // The union of all three sets, so a key that only one of the stores has is compared too
    // instead of being passed over.
    QStringList all = g.keys() + d.keys() + o.keys();
    all.removeDuplicates();
    for (const QString &key : std::as_const(all)) {
        // In the output row, for example, output/splitMinutes must come out as the given 15, while
        // trigger/baud must still be the default although the page was handed 57600.
        const QVariant expected = keys.contains(key) ? g.value(key) : d.value(key);
        QVERIFY2(o.value(key) == expected,
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(key, o.value(key).toString(), expected.toString())));
    }
    // Saved once more after the page has loaded and stored. If it equals the defaults, neither
    // step wrote into the shared settings.
    const QVariantMap instance =
        savedKeys(*AppSettings::instance(), dir.filePath(QStringLiteral("instance.ini")));
    QCOMPARE(instance, d);
}

// "Set password..." asks twice and keeps only the stored form; the page never shows the
// password nor its stored form, and "Remove password" leaves none.
void SettingsDialogTest::webPasswordStoredAsItsHash()
{
    const QString password = QStringLiteral("correct horse 7");
    AppSettings given(std::unique_ptr<CredentialStore>{});
    given.webPasswordHash = webpassword::hash(QStringLiteral("old one"), 1000);
    WebPage::Options options;
    // The cost of PBKDF2 grows with the number of rounds. The 1000 set here must turn up in the
    // stored form, which shows that the page uses its options.
    options.hashIterations = 1000;
    WebPage page(options);
    page.load(given);
    page.show();
    auto *label = child<QLabel>(page, "webPasswordLabel");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("A password is set."));

    child<QPushButton>(page, "webSetPasswordButton")->click();
    // The dialog deletes itself after closing, and the guarded pointer turns null at that moment.
    // The test waits for exactly that, and a plain pointer would be left dangling.
    QPointer<WebPasswordDialog> dialog = page.findChild<WebPasswordDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto *first = child<QLineEdit>(*dialog, "webPasswordEdit");
    auto *second = child<QLineEdit>(*dialog, "webPasswordRepeatEdit");
    QCOMPARE(first->echoMode(), QLineEdit::Password);
    QCOMPARE(second->echoMode(), QLineEdit::Password);
    QPushButton *ok =
        child<QDialogButtonBox>(*dialog, "webPasswordButtons")->button(QDialogButtonBox::Ok);
    // Two empty fields are equal, yet an empty password must not be accepted.
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(first, password);
    // Leaves out the last character: "correct horse " against "correct horse 7". The next keys add
    // the missing 7, so OK has to follow the second field as it is typed.
    QTest::keyClicks(second, password.chopped(1));
    QVERIFY(!ok->isEnabled());
    QVERIFY(child<QLabel>(*dialog, "webPasswordMismatch")->isVisible());
    QTest::keyClicks(second, password.right(1));
    QVERIFY(ok->isEnabled());
    ok->click();
    QTRY_VERIFY(dialog.isNull());

    AppSettings out(std::unique_ptr<CredentialStore>{});
    page.store(out);
    // Four things about the stored form: it names its method and rounds, it accepts the new
    // password, it refuses the old one, and it does not contain the password as text.
    QVERIFY(out.webPasswordHash.startsWith(QLatin1String("pbkdf2-sha256$1000$")));
    QVERIFY(webpassword::verify(password, out.webPasswordHash));
    QVERIFY(!webpassword::verify(QStringLiteral("old one"), out.webPasswordHash));
    QVERIFY(!out.webPasswordHash.contains(password));
    QCOMPARE(label->text(), QStringLiteral("A password is set."));
    // Goes through all the line edits below the page instead of a named few, so a field added
    // later is covered as well. The object name in the message tells which one gave the password
    // away.
    const QList<QLineEdit *> edits = page.findChildren<QLineEdit *>();
    for (const QLineEdit *edit : edits) {
        QVERIFY2(!edit->text().contains(password), qPrintable(edit->objectName()));
        QVERIFY2(!edit->text().contains(out.webPasswordHash), qPrintable(edit->objectName()));
    }

    // Cancel keeps what there was.
    child<QPushButton>(page, "webSetPasswordButton")->click();
    dialog = page.findChild<WebPasswordDialog *>();
    QVERIFY(dialog);
    QTest::keyClicks(child<QLineEdit>(*dialog, "webPasswordEdit"), QStringLiteral("other"));
    QTest::keyClicks(child<QLineEdit>(*dialog, "webPasswordRepeatEdit"), QStringLiteral("other"));
    // Both fields hold the same text, so OK would have been possible. Cancel has to discard even a
    // complete entry.
    dialog->reject();
    QTRY_VERIFY(dialog.isNull());
    AppSettings kept(std::unique_ptr<CredentialStore>{});
    page.store(kept);
    // The very same string is expected, not just one that fits the same password: Cancel must
    // leave the stored form untouched.
    QCOMPARE(kept.webPasswordHash, out.webPasswordHash);

    child<QPushButton>(page, "webRemovePasswordButton")->click();
    AppSettings removed(std::unique_ptr<CredentialStore>{});
    // Starts with a password, so the page has to clear the field itself. With an empty one, a page
    // that simply skipped the key would pass.
    removed.webPasswordHash = out.webPasswordHash;
    page.store(removed);
    QVERIFY(removed.webPasswordHash.isEmpty());
    QVERIFY(label->text().startsWith(QLatin1String("No password is set")));
    QVERIFY(!child<QPushButton>(page, "webRemovePasswordButton")->isEnabled());
}

// Supplies main(), which creates the application object and runs the private slots in the order of
// their declaration. The moc output is included after it because the class with Q_OBJECT is
// declared in a source file, not in a header.
QTEST_MAIN(SettingsDialogTest)
#include "tst_settingsdialog.moc"
