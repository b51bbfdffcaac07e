#include "ui/settingsdialog.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

#include "app/appsettings.h"
#include "app/theme.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "encoding/encoder.h"
#include "encoding/ffmpegprogram.h"
#include "encoding/lameencoder.h"
#include "encoding/vorbisencoder.h"
#include "net/smtpclient.h"
#include "recording/filenaming.h"
#include "recording/recorder.h"
#include "triggers/triggersource.h"

namespace {

constexpr int kStreamSource = 2;
constexpr int kBitrates[] = {16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 256, 320};
constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

int indexOfData(const QComboBox *combo, const QVariant &value)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) == value)
            return i;
    }
    return -1;
}

// A stored value that is none of the items leaves the box without a current item, so that OK
// keeps the stored value instead of replacing it with whatever happens to be first.
void selectData(QComboBox *combo, const QVariant &value)
{
    combo->setCurrentIndex(indexOfData(combo, value));
}

void selectDataOrFirst(QComboBox *combo, const QVariant &value)
{
    const int index = indexOfData(combo, value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

QWidget *newPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    return page;
}

QGridLayout *bareGrid(QWidget *owner)
{
    auto *grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// Window-modal and not blocking: the dialog's own event loop goes on, and the box ends with
// the dialog.
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 Qt::TextFormat format = Qt::PlainText)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(format);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Settings"));
    buildUi();
    loadFromSettings();
    updateCodecOptions();
    updateFilenamePreview();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::buildUi()
{
    resize(560, 520);
    setMaximumHeight(760);

    auto *layout = new QVBoxLayout(this);
    m_tabs = named(new QTabWidget, "tabs");
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);

    // Recording
    QWidget *recordingPage = newPage();
    {
        auto *group = new QGroupBox(tr("Recording source"));
        auto *grid = new QGridLayout(group);
        m_sourceLabel = named(new QLabel, "sourceLabel");
        m_sourceLabel->setTextFormat(Qt::RichText);
        m_sourceLabel->setWordWrap(true);
        grid->addWidget(m_sourceLabel, 0, 0, 1, 2);

        m_captureCombo = named(new QComboBox, "captureCombo");
        m_captureCombo->addItem(tr("Playback device (loopback)"), 0);
        m_captureCombo->addItem(tr("Input device"), 1);
        m_captureCombo->addItem(tr("Internet stream (URL)"), 2);
        grid->addWidget(new QLabel(tr("Capture from:")), 1, 0);
        grid->addWidget(m_captureCombo, 1, 1);

        m_deviceCombo = named(new QComboBox, "deviceCombo");
        m_deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        grid->addWidget(new QLabel(tr("Device:")), 2, 0);
        grid->addWidget(m_deviceCombo, 2, 1);

        m_refreshButton = named(new QPushButton(tr("&Refresh")), "refreshButton");
        grid->addWidget(m_refreshButton, 3, 1, Qt::AlignRight);

        m_streamBlock = named(new QWidget, "streamBlock");
        QGridLayout *stream = bareGrid(m_streamBlock);
        m_streamUrlEdit = named(new QLineEdit, "streamUrlEdit");
        m_streamUrlEdit->setPlaceholderText(QStringLiteral("http://radio.example.com:8000/live"));
        m_streamUrlEdit->setToolTip(tr("Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg."));
        stream->addWidget(new QLabel(tr("Stream URL:")), 0, 0);
        stream->addWidget(m_streamUrlEdit, 0, 1);
        m_reconnectCheck = named(new QCheckBox(tr("Reconnect automatically")), "reconnectCheck");
        stream->addWidget(m_reconnectCheck, 1, 0, 1, 2);
        grid->addWidget(m_streamBlock, 4, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        recordingPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Recording format"));
        auto *grid = new QGridLayout(group);
        m_codecCombo = named(new QComboBox, "codecCombo");
        m_codecCombo->addItem(tr("MP3"), QStringLiteral("mp3"));
        m_codecCombo->addItem(tr("Ogg Vorbis"), QStringLiteral("ogg"));
        m_codecCombo->addItem(tr("FLAC"), QStringLiteral("flac"));
        m_codecCombo->addItem(tr("AAC"), QStringLiteral("m4a"));
        m_codecCombo->addItem(tr("WAV (uncompressed)"), QStringLiteral("wav"));
        grid->addWidget(new QLabel(tr("Codec:")), 0, 0);
        grid->addWidget(m_codecCombo, 0, 1);

        m_sampleRateCombo = named(new QComboBox, "sampleRateCombo");
        for (int rate : AppSettings::sampleRates())
            m_sampleRateCombo->addItem(tr("%1 Hz").arg(rate), rate);
        grid->addWidget(new QLabel(tr("Sample rate:")), 1, 0);
        grid->addWidget(m_sampleRateCombo, 1, 1);

        m_bitrateCombo = named(new QComboBox, "bitrateCombo");
        for (int kbps : kBitrates)
            m_bitrateCombo->addItem(tr("%1 kbps").arg(kbps), kbps);
        grid->addWidget(new QLabel(tr("Bit rate:")), 2, 0);
        grid->addWidget(m_bitrateCombo, 2, 1);

        m_channelsCombo = named(new QComboBox, "channelsCombo");
        m_channelsCombo->addItem(tr("mono"), 1);
        m_channelsCombo->addItem(tr("stereo"), 2);
        grid->addWidget(new QLabel(tr("Channels:")), 3, 0);
        grid->addWidget(m_channelsCombo, 3, 1);

        m_qualityLabel = named(new QLabel(tr("Ogg quality:")), "qualityLabel");
        m_qualitySpin = named(new QSpinBox, "qualitySpin");
        m_qualitySpin->setRange(-1, 10);
        grid->addWidget(m_qualityLabel, 4, 0);
        grid->addWidget(m_qualitySpin, 4, 1);

        m_gainSpin = named(new QDoubleSpinBox, "gainSpin");
        m_gainSpin->setRange(-24.0, 24.0);
        m_gainSpin->setSingleStep(0.5);
        m_gainSpin->setDecimals(1);
        m_gainSpin->setSuffix(tr(" dB"));
        grid->addWidget(new QLabel(tr("Input gain:")), 5, 0);
        grid->addWidget(m_gainSpin, 5, 1);

        m_softLimitCheck =
            named(new QCheckBox(tr("Limit peaks instead of clipping")), "softLimitCheck");
        m_softLimitCheck->setToolTip(
            tr("A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just "
               "below full scale instead of being clipped flat."));
        grid->addWidget(m_softLimitCheck, 6, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        recordingPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(recordingPage->layout())->addStretch();
    m_tabs->addTab(recordingPage, tr("&Recording"));

    // Output
    QWidget *outputPage = newPage();
    {
        auto *group = new QGroupBox(tr("Output"));
        auto *grid = new QGridLayout(group);
        m_folderEdit = named(new QLineEdit, "folderEdit");
        auto *folderButton = named(new QPushButton(QStringLiteral("...")), "folderButton");
        folderButton->setMaximumWidth(32);
        grid->addWidget(new QLabel(tr("Folder:")), 0, 0);
        grid->addWidget(m_folderEdit, 0, 1);
        grid->addWidget(folderButton, 0, 2);
        connect(folderButton, &QPushButton::clicked, this, &SettingsDialog::chooseFolder);

        m_templateEdit = named(new QLineEdit, "templateEdit");
        auto *helpButton = named(new QPushButton(QStringLiteral("?")), "templateHelpButton");
        helpButton->setMaximumWidth(28);
        grid->addWidget(new QLabel(tr("Filename template:")), 1, 0);
        grid->addWidget(m_templateEdit, 1, 1);
        grid->addWidget(helpButton, 1, 2);
        connect(helpButton, &QPushButton::clicked, this, &SettingsDialog::showTemplateHelp);

        m_previewLabel = named(new QLabel, "previewLabel");
        // A template may hold characters that rich text would swallow.
        m_previewLabel->setTextFormat(Qt::PlainText);
        m_previewLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(m_previewLabel, 3, 0, 1, 3);

        m_splitSpin = named(new QSpinBox, "splitSpin");
        m_splitSpin->setRange(0, 1440);
        m_splitSpin->setSuffix(tr(" minute segments"));
        m_splitSpin->setSpecialValueText(tr("do not split"));
        grid->addWidget(new QLabel(tr("Split records into:")), 4, 0);
        grid->addWidget(m_splitSpin, 4, 1);

        m_alignCheck = named(new QCheckBox(tr("Align splits to the clock")), "alignCheck");
        grid->addWidget(m_alignCheck, 5, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        outputPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Auto delete"));
        auto *row = new QHBoxLayout(group);
        m_autoDeleteCheck =
            named(new QCheckBox(tr("Delete records older than")), "autoDeleteCheck");
        m_daysSpin = named(new QSpinBox, "daysSpin");
        m_daysSpin->setRange(1, 3650);
        m_daysSpin->setSuffix(tr(" day(s)"));
        row->addWidget(m_autoDeleteCheck);
        row->addWidget(m_daysSpin);
        row->addStretch();
        outputPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(outputPage->layout())->addStretch();
    m_tabs->addTab(outputPage, tr("&Output"));

    // Triggers
    QWidget *triggerPage = newPage();
    {
        auto *group = new QGroupBox(tr("External trigger"));
        auto *box = new QVBoxLayout(group);

        auto *kindRow = new QHBoxLayout;
        m_triggerCombo = named(new QComboBox, "triggerCombo");
        m_triggerCombo->addItem(tr("Off"), 0);
        m_triggerCombo->addItem(tr("Serial contact closure"), 1);
        m_triggerCombo->addItem(tr("Serial text command"), 2);
        m_triggerCombo->addItem(tr("MIDI note or control change"), 3);
        kindRow->addWidget(new QLabel(tr("Trigger:")));
        kindRow->addWidget(m_triggerCombo, 1);
        box->addLayout(kindRow);

        m_serialBlock = named(new QWidget, "serialBlock");
        QGridLayout *serial = bareGrid(m_serialBlock);
        m_serialPortCombo = named(new QComboBox, "serialPortCombo");
        const QList<QPair<QString, QString>> ports = TriggerSource::availableSerialPorts();
        for (const auto &port : ports)
            m_serialPortCombo->addItem(port.second, port.first);
        if (ports.isEmpty())
            m_serialPortCombo->addItem(tr("(no serial ports found)"), QString());
        serial->addWidget(new QLabel(tr("Port:")), 0, 0);
        serial->addWidget(m_serialPortCombo, 0, 1);
        m_lineCombo = named(new QComboBox, "lineCombo");
        m_lineCombo->addItem(tr("CTS"), 0);
        m_lineCombo->addItem(tr("DSR"), 1);
        m_lineCombo->addItem(tr("DCD"), 2);
        serial->addWidget(new QLabel(tr("Sense line:")), 1, 0);
        serial->addWidget(m_lineCombo, 1, 1);
        m_invertCheck = named(new QCheckBox(tr("Invert (record when open)")), "invertCheck");
        serial->addWidget(m_invertCheck, 2, 0, 1, 2);
        serial->setColumnStretch(1, 1);
        box->addWidget(m_serialBlock);

        m_textBlock = named(new QWidget, "textBlock");
        QGridLayout *text = bareGrid(m_textBlock);
        m_baudCombo = named(new QComboBox, "baudCombo");
        for (int baud : kBauds)
            m_baudCombo->addItem(QString::number(baud));
        text->addWidget(new QLabel(tr("Baud:")), 0, 0);
        text->addWidget(m_baudCombo, 0, 1);
        m_onCommandEdit = named(new QLineEdit, "onCommandEdit");
        text->addWidget(new QLabel(tr("Start command:")), 1, 0);
        text->addWidget(m_onCommandEdit, 1, 1);
        m_offCommandEdit = named(new QLineEdit, "offCommandEdit");
        text->addWidget(new QLabel(tr("Stop command:")), 2, 0);
        text->addWidget(m_offCommandEdit, 2, 1);
        text->setColumnStretch(1, 1);
        box->addWidget(m_textBlock);

        m_midiBlock = named(new QWidget, "midiBlock");
        QGridLayout *midi = bareGrid(m_midiBlock);
        m_midiDeviceCombo = named(new QComboBox, "midiDeviceCombo");
        const QList<QPair<int, QString>> inputs = TriggerSource::availableMidiInputs();
        for (const auto &input : inputs)
            m_midiDeviceCombo->addItem(input.second, input.first);
        if (inputs.isEmpty())
            m_midiDeviceCombo->addItem(tr("(no MIDI inputs found)"), -1);
        midi->addWidget(new QLabel(tr("Device:")), 0, 0);
        midi->addWidget(m_midiDeviceCombo, 0, 1);
        m_midiChannelSpin = named(new QSpinBox, "midiChannelSpin");
        m_midiChannelSpin->setRange(0, 16);
        m_midiChannelSpin->setSpecialValueText(tr("any"));
        midi->addWidget(new QLabel(tr("Channel:")), 1, 0);
        midi->addWidget(m_midiChannelSpin, 1, 1);
        m_midiNumberSpin = named(new QSpinBox, "midiNumberSpin");
        m_midiNumberSpin->setRange(0, 127);
        midi->addWidget(new QLabel(tr("Note / CC:")), 2, 0);
        midi->addWidget(m_midiNumberSpin, 2, 1);
        midi->setColumnStretch(1, 1);
        box->addWidget(m_midiBlock);

        auto *holdRow = new QHBoxLayout;
        m_holdSpin = named(new QSpinBox, "holdSpin");
        m_holdSpin->setRange(0, 600);
        m_holdSpin->setSuffix(tr(" sec"));
        m_holdSpin->setToolTip(tr("Keep recording for this long after the trigger releases, so "
                                  "brief gaps between links do not chop the archive into "
                                  "fragments."));
        holdRow->addWidget(new QLabel(tr("Run-on:")));
        holdRow->addWidget(m_holdSpin);
        holdRow->addStretch();
        box->addLayout(holdRow);
        triggerPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(triggerPage->layout())->addStretch();
    m_tabs->addTab(triggerPage, tr("&Triggers"));

    // Alerts
    QWidget *alertsPage = newPage();
    {
        auto *group = new QGroupBox(tr("Alerts"));
        auto *grid = new QGridLayout(group);
        m_notifyCheck = named(new QCheckBox(tr("Send silence notifications")), "notifyCheck");
        grid->addWidget(m_notifyCheck, 0, 0, 1, 3);

        m_emailEdit = named(new QLineEdit, "emailEdit");
        grid->addWidget(new QLabel(tr("Email address:")), 1, 0, 1, 2);
        grid->addWidget(m_emailEdit, 2, 0, 1, 2);
        m_subjectEdit = named(new QLineEdit, "subjectEdit");
        grid->addWidget(new QLabel(tr("Subject:")), 1, 2);
        grid->addWidget(m_subjectEdit, 2, 2);

        m_silenceSpin = named(new QSpinBox, "silenceSpin");
        m_silenceSpin->setRange(1, 3600);
        m_silenceSpin->setSuffix(tr(" sec"));
        grid->addWidget(new QLabel(tr("Silence duration:")), 3, 0);
        grid->addWidget(m_silenceSpin, 4, 0);
        m_thresholdSpin = named(new QDoubleSpinBox, "thresholdSpin");
        m_thresholdSpin->setRange(-90.0, 0.0);
        m_thresholdSpin->setDecimals(1);
        m_thresholdSpin->setSuffix(tr(" dB"));
        grid->addWidget(new QLabel(tr("Threshold:")), 3, 1);
        grid->addWidget(m_thresholdSpin, 4, 1);

        m_smtpHostEdit = named(new QLineEdit, "smtpHostEdit");
        grid->addWidget(new QLabel(tr("SMTP server:")), 5, 0);
        grid->addWidget(m_smtpHostEdit, 6, 0);
        m_smtpUserEdit = named(new QLineEdit, "smtpUserEdit");
        grid->addWidget(new QLabel(tr("User name:")), 5, 1);
        grid->addWidget(m_smtpUserEdit, 6, 1);
        m_smtpPortSpin = named(new QSpinBox, "smtpPortSpin");
        m_smtpPortSpin->setRange(1, 65535);
        grid->addWidget(new QLabel(tr("Port:")), 5, 2);
        grid->addWidget(m_smtpPortSpin, 6, 2);

        m_fromEdit = named(new QLineEdit, "fromEdit");
        grid->addWidget(new QLabel(tr("From email:")), 7, 0);
        grid->addWidget(m_fromEdit, 8, 0);
        m_passwordEdit = named(new QLineEdit, "passwordEdit");
        m_passwordEdit->setEchoMode(QLineEdit::Password);
        grid->addWidget(new QLabel(tr("Password:")), 7, 1);
        grid->addWidget(m_passwordEdit, 8, 1);
        m_tlsCheck = named(new QCheckBox(tr("Use TLS")), "tlsCheck");
        grid->addWidget(m_tlsCheck, 8, 2);

        m_testButton = named(new QPushButton(tr("&Test")), "testButton");
        grid->addWidget(m_testButton, 9, 2, Qt::AlignRight);
        alertsPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(alertsPage->layout())->addStretch();
    m_tabs->addTab(alertsPage, tr("&Alerts"));

    // General
    QWidget *generalPage = newPage();
    {
        auto *group = new QGroupBox(tr("Archive playback device"));
        auto *box = new QVBoxLayout(group);
        m_playbackCombo = named(new QComboBox, "playbackCombo");
        m_playbackCombo->setToolTip(tr("Where the archive browser plays recordings. A loopback "
                                       "recording of the same device records that playback too."));
        m_playbackCombo->addItem(tr("Default"), QByteArray());
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        for (const QAudioDevice &device : outputs)
            m_playbackCombo->addItem(device.description(), device.id());
        box->addWidget(m_playbackCombo);
        generalPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Updates"));
        auto *grid = new QGridLayout(group);
        m_checkUpdatesCheck =
            named(new QCheckBox(tr("Check for updates at startup")), "checkUpdatesCheck");
        m_checkUpdatesCheck->setToolTip(
            tr("Checks the Penmarrow update service at most once every 20 hours, and whenever "
               "you use Help > Check for Updates."));
        grid->addWidget(m_checkUpdatesCheck, 0, 0);
        generalPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("General"));
        auto *box = new QVBoxLayout(group);
        m_startWithSystemCheck =
            named(new QCheckBox(tr("Start with the operating system")), "startWithSystemCheck");
        box->addWidget(m_startWithSystemCheck);

        auto *closeRow = new QHBoxLayout;
        m_closeActionCombo = named(new QComboBox, "closeActionCombo");
        m_closeActionCombo->addItem(tr("Ask me each time"), 0);
        m_closeActionCombo->addItem(tr("Minimise to the tray"), 1);
        m_closeActionCombo->addItem(tr("Exit Corvelle"), 2);
        closeRow->addWidget(new QLabel(tr("Closing the window:")));
        closeRow->addWidget(m_closeActionCombo);
        box->addLayout(closeRow);

        auto *themeRow = new QHBoxLayout;
        m_themeCombo = named(new QComboBox, "themeCombo");
        m_themeCombo->addItem(tr("Follow system"), int(Theme::System));
        m_themeCombo->addItem(tr("Light"), int(Theme::Light));
        m_themeCombo->addItem(tr("Dark"), int(Theme::Dark));
        themeRow->addWidget(new QLabel(tr("Appearance:")));
        themeRow->addWidget(m_themeCombo);
        box->addLayout(themeRow);

        m_taskbarCheck = named(new QCheckBox(tr("Show button on taskbar")), "taskbarCheck");
        box->addWidget(m_taskbarCheck);
        m_restartCheck =
            named(new QCheckBox(tr("Restart the program if it crashes or hangs")), "restartCheck");
        box->addWidget(m_restartCheck);

        auto *languageRow = new QHBoxLayout;
        m_languageCombo = named(new QComboBox, "languageCombo");
        m_languageCombo->addItem(tr("System language"), QString());
        // Each language under its own name, the same in every translation.
        m_languageCombo->addItem(QStringLiteral("English"), QStringLiteral("en"));
        m_languageCombo->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
        m_languageCombo->addItem(QStringLiteral("Espanol"), QStringLiteral("es"));
        m_languageCombo->addItem(QStringLiteral("Francais"), QStringLiteral("fr"));
        m_languageCombo->addItem(QStringLiteral("Russkiy"), QStringLiteral("ru"));
        languageRow->addWidget(new QLabel(tr("Language:")));
        languageRow->addWidget(m_languageCombo, 1);
        box->addLayout(languageRow);
        generalPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(generalPage->layout())->addStretch();
    m_tabs->addTab(generalPage, tr("&General"));

    // Connected once the boxes are filled, so that filling them reacts to nothing.
    connect(m_refreshButton, &QPushButton::clicked, this, &SettingsDialog::chooseSource);
    connect(m_captureCombo, &QComboBox::currentIndexChanged, this, &SettingsDialog::chooseSource);
    connect(m_codecCombo, &QComboBox::currentIndexChanged, this,
            &SettingsDialog::updateCodecOptions);
    connect(m_codecCombo, &QComboBox::currentIndexChanged, this,
            &SettingsDialog::updateFilenamePreview);
    connect(m_templateEdit, &QLineEdit::textChanged, this, &SettingsDialog::updateFilenamePreview);
    connect(m_autoDeleteCheck, &QCheckBox::toggled, m_daysSpin, &QSpinBox::setEnabled);
    connect(m_testButton, &QPushButton::clicked, this, &SettingsDialog::testSmtp);
    connect(m_triggerCombo, &QComboBox::currentIndexChanged, this,
            &SettingsDialog::updateTriggerOptions);
}

void SettingsDialog::loadFromSettings()
{
    const AppSettings *s = AppSettings::instance();

    m_rememberedDevice = s->deviceId;
    selectData(m_captureCombo, int(s->captureSource));
    chooseSource();
    selectData(m_deviceCombo, s->deviceId);
    // Listing twice may have remembered a stand-in for a device that is not listed now.
    m_rememberedDevice = s->deviceId;
    populateSourceLabel();

    m_streamUrlEdit->setText(s->streamUrl);
    m_reconnectCheck->setChecked(s->streamReconnect);

    selectData(m_codecCombo, QString(codecInfo(s->codec).text));
    selectData(m_sampleRateCombo, s->sampleRate);
    selectData(m_bitrateCombo, s->bitrate);
    selectData(m_channelsCombo, s->channels);
    m_qualitySpin->setValue(s->vorbisQuality);

    m_folderEdit->setText(QDir::toNativeSeparators(s->folder));
    m_templateEdit->setText(s->fileTemplate);
    m_splitSpin->setValue(s->splitMinutes);
    m_alignCheck->setChecked(s->alignToClock);
    m_autoDeleteCheck->setChecked(s->housekeepingEnabled);
    m_daysSpin->setValue(s->housekeepingDays);
    m_daysSpin->setEnabled(m_autoDeleteCheck->isChecked());

    selectDataOrFirst(m_playbackCombo, s->playbackId);

    m_notifyCheck->setChecked(s->silenceNotify);
    m_emailEdit->setText(s->email);
    m_subjectEdit->setText(s->subject);
    m_silenceSpin->setValue(s->silenceSeconds);
    m_thresholdSpin->setValue(s->thresholdDb);
    m_smtpHostEdit->setText(s->smtpHost);
    m_smtpUserEdit->setText(s->smtpUser);
    m_smtpPortSpin->setValue(s->smtpPort);
    m_fromEdit->setText(s->from);
    m_passwordEdit->setText(s->smtpPass);
    m_tlsCheck->setChecked(s->tls);

    m_gainSpin->setValue(s->inputGainDb);
    m_softLimitCheck->setChecked(s->softLimit);

    selectData(m_triggerCombo, int(s->triggerKind));
    selectData(m_serialPortCombo, s->serialPort);
    selectData(m_lineCombo, s->line);
    m_invertCheck->setChecked(s->invert);
    m_baudCombo->setCurrentIndex(m_baudCombo->findText(QString::number(s->baud)));
    m_onCommandEdit->setText(s->onCommand);
    m_offCommandEdit->setText(s->offCommand);
    selectData(m_midiDeviceCombo, s->midiDevice);
    m_midiChannelSpin->setValue(s->midiChannel);
    m_midiNumberSpin->setValue(s->midiNumber);
    m_holdSpin->setValue(s->holdSeconds);
    updateTriggerOptions();

    m_checkUpdatesCheck->setChecked(s->checkAtStartup);
    m_startWithSystemCheck->setChecked(s->startWithSystem);
    selectDataOrFirst(m_closeActionCombo, int(s->closeAction));
    selectDataOrFirst(m_themeCombo, int(s->theme));
    m_taskbarCheck->setChecked(s->taskbarButton);
    m_restartCheck->setChecked(s->restartOnCrash);
    selectDataOrFirst(m_languageCombo, s->language);
}

void SettingsDialog::populateSourceLabel()
{
    const QString label = AppSettings::instance()->deviceLabel;
    m_sourceLabel->setText(
        tr("<b>Current source:</b> %1")
            .arg(label.isEmpty() ? tr("(default device)") : label.toHtmlEscaped()));
}

void SettingsDialog::chooseSource()
{
    const QVariant chosen = m_captureCombo->currentData();
    const int source =
        chosen.isValid() ? chosen.toInt() : int(AppSettings::instance()->captureSource);

    if (m_listsDevices && m_deviceCombo->currentIndex() >= 0)
        m_rememberedDevice = m_deviceCombo->currentData().toByteArray();
    m_deviceCombo->clear();
    m_streamBlock->setVisible(source == kStreamSource);
    m_deviceCombo->setEnabled(source != kStreamSource);

    if (source == kStreamSource) {
        m_deviceCombo->addItem(ffmpegprogram::available()
                                   ? tr("(decoded by ffmpeg)")
                                   : tr("(ffmpeg not found - stream logging unavailable)"),
                               QByteArray());
        m_listsDevices = false;
        return;
    }
    if (source == 0) {
        m_deviceCombo->addItem(tr("Default playback device"), QByteArray());
        const QList<QPair<QByteArray, QString>> endpoints = LoopbackCapture::availableEndpoints();
        for (const auto &endpoint : endpoints)
            m_deviceCombo->addItem(endpoint.second, endpoint.first);
    } else {
        // Asked afresh: a list kept from before a sound-server restart would be stale.
        const QList<QPair<QByteArray, QString>> devices = QtAudioCapture::inputDevices();
        for (const auto &device : devices)
            m_deviceCombo->addItem(device.second, device.first);
    }
    m_listsDevices = true;
    const int index = indexOfData(m_deviceCombo, m_rememberedDevice);
    if (index >= 0)
        m_deviceCombo->setCurrentIndex(index);
}

void SettingsDialog::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select the recordings folder"), m_folderEdit->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_folderEdit->setText(QDir::toNativeSeparators(folder));
}

Codec SettingsDialog::selectedCodec() const
{
    if (m_codecCombo->currentIndex() < 0)
        return AppSettings::instance()->codec;
    return codecFromText(m_codecCombo->currentData().toString());
}

void SettingsDialog::updateFilenamePreview()
{
    // From the dialog's own values: the settings change only when the dialog is accepted.
    const QString name =
        filenaming::expandTemplate(m_templateEdit->text(), QDateTime::currentDateTime(),
                                   AppSettings::instance()->serial) +
        QLatin1Char('.') + Recorder::plannedExtension(selectedCodec());
    m_previewLabel->setText(tr("Filename test: %1").arg(name));
}

void SettingsDialog::updateCodecOptions()
{
    const Codec codec = selectedCodec();
    m_bitrateCombo->setEnabled(codec == Codec::Mp3 || codec == Codec::M4a);
    m_qualityLabel->setVisible(codec == Codec::Ogg);
    m_qualitySpin->setVisible(codec == Codec::Ogg);

    const bool ffmpeg = ffmpegprogram::available();
    QString warning;
    switch (codec) {
    case Codec::Mp3:
        if (!LameEncoder::isSupported() && !ffmpeg)
            warning = tr("MP3 needs either LAME compiled in or ffmpeg on the PATH.");
        break;
    case Codec::Ogg:
        if (!VorbisEncoder::isSupported() && !ffmpeg)
            warning = tr("Ogg needs either libvorbis compiled in or ffmpeg on the PATH.");
        break;
    case Codec::Flac:
    case Codec::M4a:
        if (!ffmpeg)
            warning = tr("This codec requires ffmpeg on the PATH.");
        break;
    default:
        break;
    }
    m_codecCombo->setToolTip(warning);
}

void SettingsDialog::showTemplateHelp()
{
    showMessage(this, QMessageBox::Information, tr("Filename template"),
                tr("<p>Available tokens:</p><table>"
                   "<tr><td><b>%y</b></td><td>year (4 digits)</td></tr>"
                   "<tr><td><b>%m</b></td><td>month</td></tr>"
                   "<tr><td><b>%d</b></td><td>day</td></tr>"
                   "<tr><td><b>%hh</b></td><td>hour</td></tr>"
                   "<tr><td><b>%mm</b></td><td>minute</td></tr>"
                   "<tr><td><b>%ss</b></td><td>second</td></tr>"
                   "<tr><td><b>%sn</b></td><td>serial number, incremented automatically for "
                   "each file</td></tr></table>"
                   "<p>The file extension is added automatically.</p>"),
                Qt::RichText);
}

void SettingsDialog::testSmtp()
{
    const QString server = m_smtpHostEdit->text().trimmed();
    const QString recipient = m_emailEdit->text().trimmed();
    if (server.isEmpty() || recipient.isEmpty()) {
        showMessage(this, QMessageBox::Warning, tr("Test"),
                    tr("Enter at least an SMTP server and a recipient address."));
        return;
    }

    SmtpClient::Config config;
    config.host = server;
    config.port = m_smtpPortSpin->value();
    config.user = m_smtpUserEdit->text().trimmed();
    config.password = m_passwordEdit->text();
    config.from = m_fromEdit->text().trimmed();
    config.useTls = m_tlsCheck->isChecked();

    m_testButton->setEnabled(false);
    auto *client = new SmtpClient(this);
    connect(client, &SmtpClient::finished, this, [this, client](bool ok, const QString &message) {
        m_testButton->setEnabled(true);
        // The text may be the server's own reply: shown as it is, never as markup.
        if (ok)
            showMessage(this, QMessageBox::Information, tr("Test"), message);
        else
            showMessage(this, QMessageBox::Warning, tr("Test failed"), message);
        client->deleteLater();
    });
    client->send(config, recipient, tr("Corvelle test message"),
                 tr("This is a test message from Corvelle.") + QLatin1Char('\n') +
                     tr("If you received it, silence notifications are configured correctly."));
}

void SettingsDialog::updateTriggerOptions()
{
    const QVariant chosen = m_triggerCombo->currentData();
    const TriggerKind kind = triggerKindFromInt(
        chosen.isValid() ? chosen.toInt() : int(AppSettings::instance()->triggerKind));
    const bool serial = kind == TriggerKind::SerialContact || kind == TriggerKind::SerialText;
    m_serialBlock->setVisible(serial);
    m_lineCombo->setEnabled(kind == TriggerKind::SerialContact);
    m_invertCheck->setEnabled(kind == TriggerKind::SerialContact);
    m_textBlock->setVisible(kind == TriggerKind::SerialText);
    m_midiBlock->setVisible(kind == TriggerKind::Midi);
    m_holdSpin->setEnabled(kind != TriggerKind::Off);

    QString hint;
    if (serial && !TriggerSource::serialSupported())
        hint = tr("This build was compiled without Qt SerialPort support.");
    else if (kind == TriggerKind::Midi && !TriggerSource::midiSupported())
        hint = tr("This build was compiled without MIDI support.");
    m_triggerCombo->setToolTip(hint);
}

void SettingsDialog::accept()
{
    AppSettings *s = AppSettings::instance();
    // A box without a current item shows a stored value that none of its items stands for:
    // that value is kept.
    const auto current = [](const QComboBox *combo) -> std::optional<QVariant> {
        if (combo->currentIndex() < 0)
            return std::nullopt;
        return combo->currentData();
    };

    if (const auto v = current(m_captureCombo))
        s->captureSource = CaptureSource(v->toInt());
    if (const auto v = current(m_deviceCombo)) {
        s->deviceId = v->toByteArray();
        s->deviceLabel = m_deviceCombo->currentText();
    }
    s->streamUrl = m_streamUrlEdit->text().trimmed();
    s->streamReconnect = m_reconnectCheck->isChecked();

    if (m_codecCombo->currentIndex() >= 0)
        s->codec = selectedCodec();
    if (const auto v = current(m_sampleRateCombo))
        s->sampleRate = v->toInt();
    if (const auto v = current(m_bitrateCombo))
        s->bitrate = v->toInt();
    if (const auto v = current(m_channelsCombo))
        s->channels = v->toInt();
    s->vorbisQuality = m_qualitySpin->value();

    // Backslashes too, whatever the platform's own separator: the store holds forward slashes.
    s->folder = QDir::fromNativeSeparators(m_folderEdit->text())
                    .replace(QLatin1Char('\\'), QLatin1Char('/'));
    s->fileTemplate = m_templateEdit->text();
    s->splitMinutes = m_splitSpin->value();
    s->alignToClock = m_alignCheck->isChecked();

    s->housekeepingEnabled = m_autoDeleteCheck->isChecked();
    s->housekeepingDays = m_daysSpin->value();
    if (const auto v = current(m_playbackCombo))
        s->playbackId = v->toByteArray();

    s->silenceNotify = m_notifyCheck->isChecked();
    s->email = m_emailEdit->text().trimmed();
    s->subject = m_subjectEdit->text();
    s->silenceSeconds = m_silenceSpin->value();
    s->thresholdDb = m_thresholdSpin->value();
    s->smtpHost = m_smtpHostEdit->text().trimmed();
    s->smtpUser = m_smtpUserEdit->text().trimmed();
    s->smtpPort = m_smtpPortSpin->value();
    s->from = m_fromEdit->text().trimmed();
    s->smtpPass = m_passwordEdit->text();
    s->tls = m_tlsCheck->isChecked();

    s->inputGainDb = m_gainSpin->value();
    s->softLimit = m_softLimitCheck->isChecked();

    if (const auto v = current(m_triggerCombo))
        s->triggerKind = triggerKindFromInt(v->toInt());
    if (const auto v = current(m_serialPortCombo))
        s->serialPort = v->toString();
    if (const auto v = current(m_lineCombo))
        s->line = v->toInt();
    s->invert = m_invertCheck->isChecked();
    if (m_baudCombo->currentIndex() >= 0)
        s->baud = m_baudCombo->currentText().toInt();
    s->onCommand = m_onCommandEdit->text();
    s->offCommand = m_offCommandEdit->text();
    if (const auto v = current(m_midiDeviceCombo)) {
        s->midiDevice = v->toInt();
        s->midiDeviceName = m_midiDeviceCombo->currentText();
    }
    s->midiChannel = m_midiChannelSpin->value();
    s->midiNumber = m_midiNumberSpin->value();
    s->holdSeconds = m_holdSpin->value();

    s->checkAtStartup = m_checkUpdatesCheck->isChecked();
    s->startWithSystem = m_startWithSystemCheck->isChecked();
    if (const auto v = current(m_closeActionCombo))
        s->closeAction = CloseAction(v->toInt());
    const Theme::Mode previousTheme = s->theme;
    if (const auto v = current(m_themeCombo))
        s->theme = Theme::fromInt(v->toInt());
    s->taskbarButton = m_taskbarCheck->isChecked();
    s->restartOnCrash = m_restartCheck->isChecked();
    if (const auto v = current(m_languageCombo))
        s->language = v->toString();

    s->save();
    s->applyStartWithSystem();
    if (s->theme != previousTheme)
        Theme::apply(s->theme);
    QDialog::accept();
}
