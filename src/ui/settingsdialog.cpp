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
    tabs = named(new QTabWidget, "tabs");
    layout->addWidget(tabs, 1);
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
        sourceLabel = named(new QLabel, "sourceLabel");
        sourceLabel->setTextFormat(Qt::RichText);
        sourceLabel->setWordWrap(true);
        grid->addWidget(sourceLabel, 0, 0, 1, 2);

        captureCombo = named(new QComboBox, "captureCombo");
        captureCombo->addItem(tr("Playback device (loopback)"), 0);
        captureCombo->addItem(tr("Input device"), 1);
        captureCombo->addItem(tr("Internet stream (URL)"), 2);
        grid->addWidget(new QLabel(tr("Capture from:")), 1, 0);
        grid->addWidget(captureCombo, 1, 1);

        deviceCombo = named(new QComboBox, "deviceCombo");
        deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        grid->addWidget(new QLabel(tr("Device:")), 2, 0);
        grid->addWidget(deviceCombo, 2, 1);

        refreshButton = named(new QPushButton(tr("&Refresh")), "refreshButton");
        grid->addWidget(refreshButton, 3, 1, Qt::AlignRight);

        streamBlock = named(new QWidget, "streamBlock");
        QGridLayout *stream = bareGrid(streamBlock);
        streamUrlEdit = named(new QLineEdit, "streamUrlEdit");
        streamUrlEdit->setPlaceholderText(QStringLiteral("http://radio.example.com:8000/live"));
        streamUrlEdit->setToolTip(tr("Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg."));
        stream->addWidget(new QLabel(tr("Stream URL:")), 0, 0);
        stream->addWidget(streamUrlEdit, 0, 1);
        reconnectCheck = named(new QCheckBox(tr("Reconnect automatically")), "reconnectCheck");
        stream->addWidget(reconnectCheck, 1, 0, 1, 2);
        grid->addWidget(streamBlock, 4, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        recordingPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Recording format"));
        auto *grid = new QGridLayout(group);
        codecCombo = named(new QComboBox, "codecCombo");
        codecCombo->addItem(tr("MP3"), QStringLiteral("mp3"));
        codecCombo->addItem(tr("Ogg Vorbis"), QStringLiteral("ogg"));
        codecCombo->addItem(tr("FLAC"), QStringLiteral("flac"));
        codecCombo->addItem(tr("AAC"), QStringLiteral("m4a"));
        codecCombo->addItem(tr("WAV (uncompressed)"), QStringLiteral("wav"));
        grid->addWidget(new QLabel(tr("Codec:")), 0, 0);
        grid->addWidget(codecCombo, 0, 1);

        sampleRateCombo = named(new QComboBox, "sampleRateCombo");
        for (int rate : AppSettings::sampleRates())
            sampleRateCombo->addItem(tr("%1 Hz").arg(rate), rate);
        grid->addWidget(new QLabel(tr("Sample rate:")), 1, 0);
        grid->addWidget(sampleRateCombo, 1, 1);

        bitrateCombo = named(new QComboBox, "bitrateCombo");
        for (int kbps : kBitrates)
            bitrateCombo->addItem(tr("%1 kbps").arg(kbps), kbps);
        grid->addWidget(new QLabel(tr("Bit rate:")), 2, 0);
        grid->addWidget(bitrateCombo, 2, 1);

        channelsCombo = named(new QComboBox, "channelsCombo");
        channelsCombo->addItem(tr("mono"), 1);
        channelsCombo->addItem(tr("stereo"), 2);
        grid->addWidget(new QLabel(tr("Channels:")), 3, 0);
        grid->addWidget(channelsCombo, 3, 1);

        qualityLabel = named(new QLabel(tr("Ogg quality:")), "qualityLabel");
        qualitySpin = named(new QSpinBox, "qualitySpin");
        qualitySpin->setRange(-1, 10);
        grid->addWidget(qualityLabel, 4, 0);
        grid->addWidget(qualitySpin, 4, 1);

        gainSpin = named(new QDoubleSpinBox, "gainSpin");
        gainSpin->setRange(-24.0, 24.0);
        gainSpin->setSingleStep(0.5);
        gainSpin->setDecimals(1);
        gainSpin->setSuffix(tr(" dB"));
        grid->addWidget(new QLabel(tr("Input gain:")), 5, 0);
        grid->addWidget(gainSpin, 5, 1);

        softLimitCheck =
            named(new QCheckBox(tr("Limit peaks instead of clipping")), "softLimitCheck");
        softLimitCheck->setToolTip(
            tr("A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just "
               "below full scale instead of being clipped flat."));
        grid->addWidget(softLimitCheck, 6, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        recordingPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(recordingPage->layout())->addStretch();
    tabs->addTab(recordingPage, tr("&Recording"));

    // Output
    QWidget *outputPage = newPage();
    {
        auto *group = new QGroupBox(tr("Output"));
        auto *grid = new QGridLayout(group);
        folderEdit = named(new QLineEdit, "folderEdit");
        auto *folderButton = named(new QPushButton(QStringLiteral("...")), "folderButton");
        folderButton->setMaximumWidth(32);
        grid->addWidget(new QLabel(tr("Folder:")), 0, 0);
        grid->addWidget(folderEdit, 0, 1);
        grid->addWidget(folderButton, 0, 2);
        connect(folderButton, &QPushButton::clicked, this, &SettingsDialog::chooseFolder);

        templateEdit = named(new QLineEdit, "templateEdit");
        auto *helpButton = named(new QPushButton(QStringLiteral("?")), "templateHelpButton");
        helpButton->setMaximumWidth(28);
        grid->addWidget(new QLabel(tr("Filename template:")), 1, 0);
        grid->addWidget(templateEdit, 1, 1);
        grid->addWidget(helpButton, 1, 2);
        connect(helpButton, &QPushButton::clicked, this, &SettingsDialog::showTemplateHelp);

        previewLabel = named(new QLabel, "previewLabel");
        // A template may hold characters that rich text would swallow.
        previewLabel->setTextFormat(Qt::PlainText);
        previewLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(previewLabel, 3, 0, 1, 3);

        splitSpin = named(new QSpinBox, "splitSpin");
        splitSpin->setRange(0, 1440);
        splitSpin->setSuffix(tr(" minute segments"));
        splitSpin->setSpecialValueText(tr("do not split"));
        grid->addWidget(new QLabel(tr("Split records into:")), 4, 0);
        grid->addWidget(splitSpin, 4, 1);

        alignCheck = named(new QCheckBox(tr("Align splits to the clock")), "alignCheck");
        grid->addWidget(alignCheck, 5, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        outputPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Auto delete"));
        auto *row = new QHBoxLayout(group);
        autoDeleteCheck = named(new QCheckBox(tr("Delete records older than")), "autoDeleteCheck");
        daysSpin = named(new QSpinBox, "daysSpin");
        daysSpin->setRange(1, 3650);
        daysSpin->setSuffix(tr(" day(s)"));
        row->addWidget(autoDeleteCheck);
        row->addWidget(daysSpin);
        row->addStretch();
        outputPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(outputPage->layout())->addStretch();
    tabs->addTab(outputPage, tr("&Output"));

    // Triggers
    QWidget *triggerPage = newPage();
    {
        auto *group = new QGroupBox(tr("External trigger"));
        auto *box = new QVBoxLayout(group);

        auto *kindRow = new QHBoxLayout;
        triggerCombo = named(new QComboBox, "triggerCombo");
        triggerCombo->addItem(tr("Off"), 0);
        triggerCombo->addItem(tr("Serial contact closure"), 1);
        triggerCombo->addItem(tr("Serial text command"), 2);
        triggerCombo->addItem(tr("MIDI note or control change"), 3);
        kindRow->addWidget(new QLabel(tr("Trigger:")));
        kindRow->addWidget(triggerCombo, 1);
        box->addLayout(kindRow);

        serialBlock = named(new QWidget, "serialBlock");
        QGridLayout *serial = bareGrid(serialBlock);
        serialPortCombo = named(new QComboBox, "serialPortCombo");
        const QList<QPair<QString, QString>> ports = TriggerSource::availableSerialPorts();
        for (const auto &port : ports)
            serialPortCombo->addItem(port.second, port.first);
        if (ports.isEmpty())
            serialPortCombo->addItem(tr("(no serial ports found)"), QString());
        serial->addWidget(new QLabel(tr("Port:")), 0, 0);
        serial->addWidget(serialPortCombo, 0, 1);
        lineCombo = named(new QComboBox, "lineCombo");
        lineCombo->addItem(tr("CTS"), 0);
        lineCombo->addItem(tr("DSR"), 1);
        lineCombo->addItem(tr("DCD"), 2);
        serial->addWidget(new QLabel(tr("Sense line:")), 1, 0);
        serial->addWidget(lineCombo, 1, 1);
        invertCheck = named(new QCheckBox(tr("Invert (record when open)")), "invertCheck");
        serial->addWidget(invertCheck, 2, 0, 1, 2);
        serial->setColumnStretch(1, 1);
        box->addWidget(serialBlock);

        textBlock = named(new QWidget, "textBlock");
        QGridLayout *text = bareGrid(textBlock);
        baudCombo = named(new QComboBox, "baudCombo");
        for (int baud : kBauds)
            baudCombo->addItem(QString::number(baud));
        text->addWidget(new QLabel(tr("Baud:")), 0, 0);
        text->addWidget(baudCombo, 0, 1);
        onCommandEdit = named(new QLineEdit, "onCommandEdit");
        text->addWidget(new QLabel(tr("Start command:")), 1, 0);
        text->addWidget(onCommandEdit, 1, 1);
        offCommandEdit = named(new QLineEdit, "offCommandEdit");
        text->addWidget(new QLabel(tr("Stop command:")), 2, 0);
        text->addWidget(offCommandEdit, 2, 1);
        text->setColumnStretch(1, 1);
        box->addWidget(textBlock);

        midiBlock = named(new QWidget, "midiBlock");
        QGridLayout *midi = bareGrid(midiBlock);
        midiDeviceCombo = named(new QComboBox, "midiDeviceCombo");
        const QList<QPair<int, QString>> inputs = TriggerSource::availableMidiInputs();
        for (const auto &input : inputs)
            midiDeviceCombo->addItem(input.second, input.first);
        if (inputs.isEmpty())
            midiDeviceCombo->addItem(tr("(no MIDI inputs found)"), -1);
        midi->addWidget(new QLabel(tr("Device:")), 0, 0);
        midi->addWidget(midiDeviceCombo, 0, 1);
        midiChannelSpin = named(new QSpinBox, "midiChannelSpin");
        midiChannelSpin->setRange(0, 16);
        midiChannelSpin->setSpecialValueText(tr("any"));
        midi->addWidget(new QLabel(tr("Channel:")), 1, 0);
        midi->addWidget(midiChannelSpin, 1, 1);
        midiNumberSpin = named(new QSpinBox, "midiNumberSpin");
        midiNumberSpin->setRange(0, 127);
        midi->addWidget(new QLabel(tr("Note / CC:")), 2, 0);
        midi->addWidget(midiNumberSpin, 2, 1);
        midi->setColumnStretch(1, 1);
        box->addWidget(midiBlock);

        auto *holdRow = new QHBoxLayout;
        holdSpin = named(new QSpinBox, "holdSpin");
        holdSpin->setRange(0, 600);
        holdSpin->setSuffix(tr(" sec"));
        holdSpin->setToolTip(tr("Keep recording for this long after the trigger releases, so "
                                "brief gaps between links do not chop the archive into "
                                "fragments."));
        holdRow->addWidget(new QLabel(tr("Run-on:")));
        holdRow->addWidget(holdSpin);
        holdRow->addStretch();
        box->addLayout(holdRow);
        triggerPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(triggerPage->layout())->addStretch();
    tabs->addTab(triggerPage, tr("&Triggers"));

    // Alerts
    QWidget *alertsPage = newPage();
    {
        auto *group = new QGroupBox(tr("Alerts"));
        auto *grid = new QGridLayout(group);
        notifyCheck = named(new QCheckBox(tr("Send silence notifications")), "notifyCheck");
        grid->addWidget(notifyCheck, 0, 0, 1, 3);

        emailEdit = named(new QLineEdit, "emailEdit");
        grid->addWidget(new QLabel(tr("Email address:")), 1, 0, 1, 2);
        grid->addWidget(emailEdit, 2, 0, 1, 2);
        subjectEdit = named(new QLineEdit, "subjectEdit");
        grid->addWidget(new QLabel(tr("Subject:")), 1, 2);
        grid->addWidget(subjectEdit, 2, 2);

        silenceSpin = named(new QSpinBox, "silenceSpin");
        silenceSpin->setRange(1, 3600);
        silenceSpin->setSuffix(tr(" sec"));
        grid->addWidget(new QLabel(tr("Silence duration:")), 3, 0);
        grid->addWidget(silenceSpin, 4, 0);
        thresholdSpin = named(new QDoubleSpinBox, "thresholdSpin");
        thresholdSpin->setRange(-90.0, 0.0);
        thresholdSpin->setDecimals(1);
        thresholdSpin->setSuffix(tr(" dB"));
        grid->addWidget(new QLabel(tr("Threshold:")), 3, 1);
        grid->addWidget(thresholdSpin, 4, 1);

        smtpHostEdit = named(new QLineEdit, "smtpHostEdit");
        grid->addWidget(new QLabel(tr("SMTP server:")), 5, 0);
        grid->addWidget(smtpHostEdit, 6, 0);
        smtpUserEdit = named(new QLineEdit, "smtpUserEdit");
        grid->addWidget(new QLabel(tr("User name:")), 5, 1);
        grid->addWidget(smtpUserEdit, 6, 1);
        smtpPortSpin = named(new QSpinBox, "smtpPortSpin");
        smtpPortSpin->setRange(1, 65535);
        grid->addWidget(new QLabel(tr("Port:")), 5, 2);
        grid->addWidget(smtpPortSpin, 6, 2);

        fromEdit = named(new QLineEdit, "fromEdit");
        grid->addWidget(new QLabel(tr("From email:")), 7, 0);
        grid->addWidget(fromEdit, 8, 0);
        passwordEdit = named(new QLineEdit, "passwordEdit");
        passwordEdit->setEchoMode(QLineEdit::Password);
        grid->addWidget(new QLabel(tr("Password:")), 7, 1);
        grid->addWidget(passwordEdit, 8, 1);
        tlsCheck = named(new QCheckBox(tr("Use TLS")), "tlsCheck");
        grid->addWidget(tlsCheck, 8, 2);

        testButton = named(new QPushButton(tr("&Test")), "testButton");
        grid->addWidget(testButton, 9, 2, Qt::AlignRight);
        alertsPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(alertsPage->layout())->addStretch();
    tabs->addTab(alertsPage, tr("&Alerts"));

    // General
    QWidget *generalPage = newPage();
    {
        auto *group = new QGroupBox(tr("Archive playback device"));
        auto *box = new QVBoxLayout(group);
        playbackCombo = named(new QComboBox, "playbackCombo");
        playbackCombo->setToolTip(tr("Where the archive browser plays recordings. A loopback "
                                     "recording of the same device records that playback too."));
        playbackCombo->addItem(tr("Default"), QByteArray());
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        for (const QAudioDevice &device : outputs)
            playbackCombo->addItem(device.description(), device.id());
        box->addWidget(playbackCombo);
        generalPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Updates"));
        auto *grid = new QGridLayout(group);
        checkUpdatesCheck =
            named(new QCheckBox(tr("Check for updates at startup")), "checkUpdatesCheck");
        checkUpdatesCheck->setToolTip(
            tr("Checks the Penmarrow update service at most once every 20 hours, and whenever "
               "you use Help > Check for Updates."));
        grid->addWidget(checkUpdatesCheck, 0, 0);
        generalPage->layout()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("General"));
        auto *box = new QVBoxLayout(group);
        startWithSystemCheck =
            named(new QCheckBox(tr("Start with the operating system")), "startWithSystemCheck");
        box->addWidget(startWithSystemCheck);

        auto *closeRow = new QHBoxLayout;
        closeActionCombo = named(new QComboBox, "closeActionCombo");
        closeActionCombo->addItem(tr("Ask me each time"), 0);
        closeActionCombo->addItem(tr("Minimise to the tray"), 1);
        closeActionCombo->addItem(tr("Exit Corvelle"), 2);
        closeRow->addWidget(new QLabel(tr("Closing the window:")));
        closeRow->addWidget(closeActionCombo);
        box->addLayout(closeRow);

        auto *themeRow = new QHBoxLayout;
        themeCombo = named(new QComboBox, "themeCombo");
        themeCombo->addItem(tr("Follow system"), int(Theme::System));
        themeCombo->addItem(tr("Light"), int(Theme::Light));
        themeCombo->addItem(tr("Dark"), int(Theme::Dark));
        themeRow->addWidget(new QLabel(tr("Appearance:")));
        themeRow->addWidget(themeCombo);
        box->addLayout(themeRow);

        taskbarCheck = named(new QCheckBox(tr("Show button on taskbar")), "taskbarCheck");
        box->addWidget(taskbarCheck);
        restartCheck =
            named(new QCheckBox(tr("Restart the program if it crashes or hangs")), "restartCheck");
        box->addWidget(restartCheck);

        auto *languageRow = new QHBoxLayout;
        languageCombo = named(new QComboBox, "languageCombo");
        languageCombo->addItem(tr("System language"), QString());
        // Each language under its own name, the same in every translation.
        languageCombo->addItem(QStringLiteral("English"), QStringLiteral("en"));
        languageCombo->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
        languageCombo->addItem(QStringLiteral("Espanol"), QStringLiteral("es"));
        languageCombo->addItem(QStringLiteral("Francais"), QStringLiteral("fr"));
        languageCombo->addItem(QStringLiteral("Russkiy"), QStringLiteral("ru"));
        languageRow->addWidget(new QLabel(tr("Language:")));
        languageRow->addWidget(languageCombo, 1);
        box->addLayout(languageRow);
        generalPage->layout()->addWidget(group);
    }
    static_cast<QVBoxLayout *>(generalPage->layout())->addStretch();
    tabs->addTab(generalPage, tr("&General"));

    // Connected once the boxes are filled, so that filling them reacts to nothing.
    connect(refreshButton, &QPushButton::clicked, this, &SettingsDialog::chooseSource);
    connect(captureCombo, &QComboBox::currentIndexChanged, this, &SettingsDialog::chooseSource);
    connect(codecCombo, &QComboBox::currentIndexChanged, this, &SettingsDialog::updateCodecOptions);
    connect(codecCombo, &QComboBox::currentIndexChanged, this,
            &SettingsDialog::updateFilenamePreview);
    connect(templateEdit, &QLineEdit::textChanged, this, &SettingsDialog::updateFilenamePreview);
    connect(autoDeleteCheck, &QCheckBox::toggled, daysSpin, &QSpinBox::setEnabled);
    connect(testButton, &QPushButton::clicked, this, &SettingsDialog::testSmtp);
    connect(triggerCombo, &QComboBox::currentIndexChanged, this,
            &SettingsDialog::updateTriggerOptions);
}

void SettingsDialog::loadFromSettings()
{
    const AppSettings *s = AppSettings::instance();

    rememberedDevice = s->deviceId;
    selectData(captureCombo, s->backend);
    chooseSource();
    selectData(deviceCombo, s->deviceId);
    // Listing twice may have remembered a stand-in for a device that is not listed now.
    rememberedDevice = s->deviceId;
    populateSourceLabel();

    streamUrlEdit->setText(s->streamUrl);
    reconnectCheck->setChecked(s->streamReconnect);

    selectData(codecCombo, AppSettings::codecText(s->codec));
    selectData(sampleRateCombo, s->sampleRate);
    selectData(bitrateCombo, s->bitrate);
    selectData(channelsCombo, s->channels);
    qualitySpin->setValue(s->vorbisQuality);

    folderEdit->setText(QDir::toNativeSeparators(s->folder));
    templateEdit->setText(s->fileTemplate);
    splitSpin->setValue(s->splitMinutes);
    alignCheck->setChecked(s->alignToClock);
    autoDeleteCheck->setChecked(s->housekeepingEnabled);
    daysSpin->setValue(s->housekeepingDays);
    daysSpin->setEnabled(autoDeleteCheck->isChecked());

    selectDataOrFirst(playbackCombo, s->playbackId);

    notifyCheck->setChecked(s->silenceNotify);
    emailEdit->setText(s->email);
    subjectEdit->setText(s->subject);
    silenceSpin->setValue(s->silenceSeconds);
    thresholdSpin->setValue(s->thresholdDb);
    smtpHostEdit->setText(s->smtpHost);
    smtpUserEdit->setText(s->smtpUser);
    smtpPortSpin->setValue(s->smtpPort);
    fromEdit->setText(s->from);
    passwordEdit->setText(s->smtpPass);
    tlsCheck->setChecked(s->tls);

    gainSpin->setValue(s->inputGainDb);
    softLimitCheck->setChecked(s->softLimit);

    selectData(triggerCombo, s->triggerKind);
    selectData(serialPortCombo, s->serialPort);
    selectData(lineCombo, s->line);
    invertCheck->setChecked(s->invert);
    baudCombo->setCurrentIndex(baudCombo->findText(QString::number(s->baud)));
    onCommandEdit->setText(s->onCommand);
    offCommandEdit->setText(s->offCommand);
    selectData(midiDeviceCombo, s->midiDevice);
    midiChannelSpin->setValue(s->midiChannel);
    midiNumberSpin->setValue(s->midiNumber);
    holdSpin->setValue(s->holdSeconds);
    updateTriggerOptions();

    checkUpdatesCheck->setChecked(s->checkAtStartup);
    startWithSystemCheck->setChecked(s->startWithSystem);
    selectDataOrFirst(closeActionCombo, s->closeAction);
    selectDataOrFirst(themeCombo, int(s->theme));
    taskbarCheck->setChecked(s->taskbarButton);
    restartCheck->setChecked(s->restartOnCrash);
    selectDataOrFirst(languageCombo, s->language);
}

void SettingsDialog::populateSourceLabel()
{
    const QString label = AppSettings::instance()->deviceLabel;
    sourceLabel->setText(
        tr("<b>Current source:</b> %1")
            .arg(label.isEmpty() ? tr("(default device)") : label.toHtmlEscaped()));
}

void SettingsDialog::chooseSource()
{
    const QVariant chosen = captureCombo->currentData();
    const int source = chosen.isValid() ? chosen.toInt() : AppSettings::instance()->backend;

    if (listsDevices && deviceCombo->currentIndex() >= 0)
        rememberedDevice = deviceCombo->currentData().toByteArray();
    deviceCombo->clear();
    streamBlock->setVisible(source == kStreamSource);
    deviceCombo->setEnabled(source != kStreamSource);

    if (source == kStreamSource) {
        deviceCombo->addItem(ffmpegprogram::available()
                                 ? tr("(decoded by ffmpeg)")
                                 : tr("(ffmpeg not found - stream logging unavailable)"),
                             QByteArray());
        listsDevices = false;
        return;
    }
    if (source == 0) {
        deviceCombo->addItem(tr("Default playback device"), QByteArray());
        const QList<QPair<QByteArray, QString>> endpoints = LoopbackCapture::availableEndpoints();
        for (const auto &endpoint : endpoints)
            deviceCombo->addItem(endpoint.second, endpoint.first);
    } else {
        // Asked afresh: a list kept from before a sound-server restart would be stale.
        const QList<QPair<QByteArray, QString>> devices = QtAudioCapture::inputDevices();
        for (const auto &device : devices)
            deviceCombo->addItem(device.second, device.first);
    }
    listsDevices = true;
    const int index = indexOfData(deviceCombo, rememberedDevice);
    if (index >= 0)
        deviceCombo->setCurrentIndex(index);
}

void SettingsDialog::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select the recordings folder"), folderEdit->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        folderEdit->setText(QDir::toNativeSeparators(folder));
}

int SettingsDialog::selectedCodec() const
{
    if (codecCombo->currentIndex() < 0)
        return AppSettings::instance()->codec;
    return AppSettings::codecFromText(codecCombo->currentData().toString().toLower());
}

void SettingsDialog::updateFilenamePreview()
{
    // From the dialog's own values: the settings change only when the dialog is accepted.
    const QString name =
        filenaming::expandTemplate(templateEdit->text(), QDateTime::currentDateTime(),
                                   AppSettings::instance()->serial) +
        QLatin1Char('.') + Recorder::plannedExtension(selectedCodec());
    previewLabel->setText(tr("Filename test: %1").arg(name));
}

void SettingsDialog::updateCodecOptions()
{
    const int codec = selectedCodec();
    bitrateCombo->setEnabled(codec == AppSettings::Mp3 || codec == AppSettings::M4a);
    qualityLabel->setVisible(codec == AppSettings::Ogg);
    qualitySpin->setVisible(codec == AppSettings::Ogg);

    const bool ffmpeg = ffmpegprogram::available();
    QString warning;
    switch (codec) {
    case AppSettings::Mp3:
        if (!LameEncoder::isSupported() && !ffmpeg)
            warning = tr("MP3 needs either LAME compiled in or ffmpeg on the PATH.");
        break;
    case AppSettings::Ogg:
        if (!VorbisEncoder::isSupported() && !ffmpeg)
            warning = tr("Ogg needs either libvorbis compiled in or ffmpeg on the PATH.");
        break;
    case AppSettings::Flac:
    case AppSettings::M4a:
        if (!ffmpeg)
            warning = tr("This codec requires ffmpeg on the PATH.");
        break;
    default:
        break;
    }
    codecCombo->setToolTip(warning);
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
    const QString server = smtpHostEdit->text().trimmed();
    const QString recipient = emailEdit->text().trimmed();
    if (server.isEmpty() || recipient.isEmpty()) {
        showMessage(this, QMessageBox::Warning, tr("Test"),
                    tr("Enter at least an SMTP server and a recipient address."));
        return;
    }

    SmtpClient::Config config;
    config.host = server;
    config.port = smtpPortSpin->value();
    config.user = smtpUserEdit->text().trimmed();
    config.password = passwordEdit->text();
    config.from = fromEdit->text().trimmed();
    config.useTls = tlsCheck->isChecked();

    testButton->setEnabled(false);
    auto *client = new SmtpClient(this);
    connect(client, &SmtpClient::finished, this, [this, client](bool ok, const QString &message) {
        testButton->setEnabled(true);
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
    const QVariant chosen = triggerCombo->currentData();
    const TriggerKind kind = triggerKindFromInt(
        chosen.isValid() ? chosen.toInt() : AppSettings::instance()->triggerKind);
    const bool serial = kind == TriggerKind::SerialContact || kind == TriggerKind::SerialText;
    serialBlock->setVisible(serial);
    lineCombo->setEnabled(kind == TriggerKind::SerialContact);
    invertCheck->setEnabled(kind == TriggerKind::SerialContact);
    textBlock->setVisible(kind == TriggerKind::SerialText);
    midiBlock->setVisible(kind == TriggerKind::Midi);
    holdSpin->setEnabled(kind != TriggerKind::Off);

    QString hint;
    if (serial && !TriggerSource::serialSupported())
        hint = tr("This build was compiled without Qt SerialPort support.");
    else if (kind == TriggerKind::Midi && !TriggerSource::midiSupported())
        hint = tr("This build was compiled without MIDI support.");
    triggerCombo->setToolTip(hint);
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

    if (const auto v = current(captureCombo))
        s->backend = v->toInt();
    if (const auto v = current(deviceCombo)) {
        s->deviceId = v->toByteArray();
        s->deviceLabel = deviceCombo->currentText();
    }
    s->streamUrl = streamUrlEdit->text().trimmed();
    s->streamReconnect = reconnectCheck->isChecked();

    if (codecCombo->currentIndex() >= 0)
        s->codec = selectedCodec();
    if (const auto v = current(sampleRateCombo))
        s->sampleRate = v->toInt();
    if (const auto v = current(bitrateCombo))
        s->bitrate = v->toInt();
    if (const auto v = current(channelsCombo))
        s->channels = v->toInt();
    s->vorbisQuality = qualitySpin->value();

    // Backslashes too, whatever the platform's own separator: the store holds forward slashes.
    s->folder =
        QDir::fromNativeSeparators(folderEdit->text()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    s->fileTemplate = templateEdit->text();
    s->splitMinutes = splitSpin->value();
    s->alignToClock = alignCheck->isChecked();

    s->housekeepingEnabled = autoDeleteCheck->isChecked();
    s->housekeepingDays = daysSpin->value();
    if (const auto v = current(playbackCombo))
        s->playbackId = v->toByteArray();

    s->silenceNotify = notifyCheck->isChecked();
    s->email = emailEdit->text().trimmed();
    s->subject = subjectEdit->text();
    s->silenceSeconds = silenceSpin->value();
    s->thresholdDb = thresholdSpin->value();
    s->smtpHost = smtpHostEdit->text().trimmed();
    s->smtpUser = smtpUserEdit->text().trimmed();
    s->smtpPort = smtpPortSpin->value();
    s->from = fromEdit->text().trimmed();
    s->smtpPass = passwordEdit->text();
    s->tls = tlsCheck->isChecked();

    s->inputGainDb = gainSpin->value();
    s->softLimit = softLimitCheck->isChecked();

    if (const auto v = current(triggerCombo))
        s->triggerKind = v->toInt();
    if (const auto v = current(serialPortCombo))
        s->serialPort = v->toString();
    if (const auto v = current(lineCombo))
        s->line = v->toInt();
    s->invert = invertCheck->isChecked();
    if (baudCombo->currentIndex() >= 0)
        s->baud = baudCombo->currentText().toInt();
    s->onCommand = onCommandEdit->text();
    s->offCommand = offCommandEdit->text();
    if (const auto v = current(midiDeviceCombo)) {
        s->midiDevice = v->toInt();
        s->midiDeviceName = midiDeviceCombo->currentText();
    }
    s->midiChannel = midiChannelSpin->value();
    s->midiNumber = midiNumberSpin->value();
    s->holdSeconds = holdSpin->value();

    s->checkAtStartup = checkUpdatesCheck->isChecked();
    s->startWithSystem = startWithSystemCheck->isChecked();
    if (const auto v = current(closeActionCombo))
        s->closeAction = v->toInt();
    const Theme::Mode previousTheme = s->theme;
    if (const auto v = current(themeCombo))
        s->theme = Theme::fromInt(v->toInt());
    s->taskbarButton = taskbarCheck->isChecked();
    s->restartOnCrash = restartCheck->isChecked();
    if (const auto v = current(languageCombo))
        s->language = v->toString();

    s->save();
    s->applyStartWithSystem();
    if (s->theme != previousTheme)
        Theme::apply(s->theme);
    QDialog::accept();
}
