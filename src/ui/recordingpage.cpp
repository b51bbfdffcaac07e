/*
 * Lets the user choose what is recorded and in which format, and adapts the page to those choices.
 * load() fills the widgets from the settings and store() writes them back, leaving alone a setting
 * whose list has no selection. A change of capture source goes through chooseSource(), which
 * rebuilds the device list while trying to keep the remembered device selected. A change of codec
 * goes through updateCodecOptions(), which shows the matching options and warns about absent
 * encoders, and is then announced by codecChanged(). Call load() before store(), since the device
 * list stays empty until chooseSource() has run.
 */
#include "ui/recordingpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "encoding/ffmpegprogram.h"
#include "encoding/lameencoder.h"
#include "encoding/opusencoder.h"
#include "encoding/vorbisencoder.h"

using namespace settingspage;

namespace {

// Plain integers, because the source list carries its choices as integer item data.
constexpr int kLoopbackSource = int(CaptureSource::Loopback);
constexpr int kStreamSource = int(CaptureSource::Stream);
constexpr int kBitrates[] = {16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 256, 320};

} // namespace

// Fills the fixed lists and connects the signals, but leaves the device list and the
// codec-dependent widgets to load().
RecordingPage::RecordingPage(QWidget *parent) : SettingsPage(parent)
{
    {
        auto *group = new QGroupBox(tr("Recording source"));
        auto *grid = new QGridLayout(group);
        m_sourceLabel = named(new QLabel, "sourceLabel");
        // load() puts bold markup in this label, so text from outside must be escaped before it is
        // shown here.
        m_sourceLabel->setTextFormat(Qt::RichText);
        m_sourceLabel->setWordWrap(true);
        grid->addWidget(m_sourceLabel, 0, 0, 1, 2);

        m_captureCombo = named(new QComboBox, "captureCombo");
        // The item data must equal the CaptureSource values: load() selects by
        // int(s.captureSource), and store() casts the number back to the enum.
        m_captureCombo->addItem(tr("Playback device (loopback)"), 0);
        m_captureCombo->addItem(tr("Input device"), 1);
        m_captureCombo->addItem(tr("Internet stream (URL)"), 2);
        grid->addWidget(new QLabel(tr("Capture from:")), 1, 0);
        grid->addWidget(m_captureCombo, 1, 1);

        m_deviceCombo = named(new QComboBox, "deviceCombo");
        // Sizes the box by its minimum contents length, so that a long device name does not widen
        // the page.
        m_deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        grid->addWidget(new QLabel(tr("Device:")), 2, 0);
        grid->addWidget(m_deviceCombo, 2, 1);

        m_refreshButton = named(new QPushButton(tr("&Refresh")), "refreshButton");
        grid->addWidget(m_refreshButton, 3, 1, Qt::AlignRight);

        // One container for the address and the reconnect box, so chooseSource() can show or hide
        // both with a single call.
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
        column()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Recording format"));
        auto *grid = new QGridLayout(group);
        m_codecCombo = named(new QComboBox, "codecCombo");
        // The data strings must match codecInfo().text, by which load() selects an entry, and be
        // understood by codecFromText(), which turns the choice back into a Codec. The visible
        // names are free to be translated.
        m_codecCombo->addItem(tr("MP3"), QStringLiteral("mp3"));
        m_codecCombo->addItem(tr("Ogg Vorbis"), QStringLiteral("ogg"));
        m_codecCombo->addItem(tr("Opus"), QStringLiteral("opus"));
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
        // Values are clamped to this range and rounded to one decimal, so a stored gain of 3.27 dB
        // shows as 3.3 and is written back as 3.3.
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
        column()->addWidget(group);
    }
    column()->addStretch();

    // Connected once the boxes are filled, so that filling them reacts to nothing.
    connect(m_refreshButton, &QPushButton::clicked, this, &RecordingPage::chooseSource);
    // Refresh and a change of source share one slot, so both rebuild the list and try to keep the
    // device.
    connect(m_captureCombo, &QComboBox::currentIndexChanged, this, &RecordingPage::chooseSource);
    connect(m_codecCombo, &QComboBox::currentIndexChanged, this,
            &RecordingPage::updateCodecOptions);
    // Slots run in the order they were connected, so the page's own options are up to date before
    // listeners hear of the new codec. Selecting the codec already shown emits nothing.
    connect(m_codecCombo, &QComboBox::currentIndexChanged, this,
            [this] { emit codecChanged(selectedCodec()); });
}

void RecordingPage::load(const AppSettings &s)
{
    // Fallbacks for chooseSource() and selectedCodec() when their lists have no selection.
    m_loadedSource = s.captureSource;
    m_loadedCodec = s.codec;

    // Set before the source is selected, because a changed index runs chooseSource() at once and
    // that looks for this device.
    m_rememberedDevice = s.deviceId;
    selectData(m_captureCombo, int(s.captureSource));
    // Called directly as well, since selecting the entry that is already current emits no signal
    // and the devices would not be listed.
    chooseSource();
    selectData(m_deviceCombo, s.deviceId);
    // Listing twice may have remembered a stand-in for a device that is not listed now.
    m_rememberedDevice = s.deviceId;
    // The device name comes from the system and is escaped for the rich text label: "A<B" becomes
    // "A&lt;B" instead of being read as a tag.
    m_sourceLabel->setText(
        tr("<b>Current source:</b> %1")
            .arg(s.deviceLabel.isEmpty() ? tr("(default device)") : s.deviceLabel.toHtmlEscaped()));

    m_streamUrlEdit->setText(s.streamUrl);
    m_reconnectCheck->setChecked(s.streamReconnect);

    selectData(m_codecCombo, QString(codecInfo(s.codec).text));
    selectData(m_sampleRateCombo, s.sampleRate);
    selectData(m_bitrateCombo, s.bitrate);
    selectData(m_channelsCombo, s.channels);
    m_qualitySpin->setValue(s.vorbisQuality);

    m_gainSpin->setValue(s.inputGainDb);
    m_softLimitCheck->setChecked(s.softLimit);
    // Needed when the codec selected above was already current, as no signal has then updated the
    // options.
    updateCodecOptions();
}

// Writes the widgets' values into the given settings. Where a list has no selection, the caller's
// value stays, so a setting the page could not show is not overwritten by a default.
void RecordingPage::store(AppSettings &s) const
{
    if (const auto v = currentData(m_captureCombo))
        s.captureSource = CaptureSource(v->toInt());
    if (const auto v = currentData(m_deviceCombo)) {
        // Identifier and label are written together, so that they describe the same entry.
        s.deviceId = v->toByteArray();
        s.deviceLabel = m_deviceCombo->currentText();
    }
    // Spaces picked up when pasting an address are dropped here.
    s.streamUrl = m_streamUrlEdit->text().trimmed();
    s.streamReconnect = m_reconnectCheck->isChecked();

    if (m_codecCombo->currentIndex() >= 0)
        s.codec = selectedCodec();
    if (const auto v = currentData(m_sampleRateCombo))
        s.sampleRate = v->toInt();
    if (const auto v = currentData(m_bitrateCombo))
        s.bitrate = v->toInt();
    if (const auto v = currentData(m_channelsCombo))
        s.channels = v->toInt();
    // Stored even while the box is hidden for another codec, so the quality survives a change of
    // codec.
    s.vorbisQuality = m_qualitySpin->value();

    s.inputGainDb = m_gainSpin->value();
    s.softLimit = m_softLimitCheck->isChecked();
}

// The codec chosen in the list, or the one last loaded when nothing is selected.
Codec RecordingPage::selectedCodec() const
{
    if (m_codecCombo->currentIndex() < 0)
        return m_loadedCodec;
    return codecFromText(m_codecCombo->currentData().toString());
}

// Rebuilds the device list for the chosen source. The old selection is remembered before the list
// is cleared, then looked up in the new one.
void RecordingPage::chooseSource()
{
    const QVariant chosen = m_captureCombo->currentData();
    const int source = chosen.isValid() ? chosen.toInt() : int(m_loadedSource);

    // The flag keeps the stream placeholder from being remembered as a device. With input X
    // selected, switching to the stream saves X; switching back finds the flag false, skips this
    // step and selects X again.
    if (m_listsDevices && m_deviceCombo->currentIndex() >= 0)
        m_rememberedDevice = m_deviceCombo->currentData().toByteArray();
    m_deviceCombo->clear();
    m_streamBlock->setVisible(source == kStreamSource);
    m_deviceCombo->setEnabled(source != kStreamSource);

    if (source == kStreamSource) {
        // Gives the disabled box a text that tells whether ffmpeg was found; its data is an empty
        // identifier.
        m_deviceCombo->addItem(ffmpegprogram::available()
                                   ? tr("(decoded by ffmpeg)")
                                   : tr("(ffmpeg not found - stream logging unavailable)"),
                               QByteArray());
        m_listsDevices = false;
        return;
    }
    if (source == kLoopbackSource) {
        // Added first, so it becomes current by itself and stays so unless the remembered device
        // is found below.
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
    // If the remembered device is not listed, the first entry stays selected, as a box being
    // filled makes its first item current.
    const int index = indexOfData(m_deviceCombo, m_rememberedDevice);
    if (index >= 0)
        m_deviceCombo->setCurrentIndex(index);
}

// Matches the quality controls to the codec: bit rate for MP3, AAC and Opus, a quality level for
// Ogg Vorbis, neither for FLAC and WAV. Also warns when no suitable encoder is present.
void RecordingPage::updateCodecOptions()
{
    const Codec codec = selectedCodec();
    m_bitrateCombo->setEnabled(codec == Codec::Mp3 || codec == Codec::M4a || codec == Codec::Opus);
    m_qualityLabel->setVisible(codec == Codec::Ogg);
    m_qualitySpin->setVisible(codec == Codec::Ogg);

    const bool ffmpeg = ffmpegprogram::available();
    QString warning;
    switch (codec) {
    case Codec::Mp3:
        // Either encoder will do, so the warning appears only when both are absent; Ogg below
        // follows the same rule.
        if (!LameEncoder::isSupported() && !ffmpeg)
            warning = tr("MP3 needs either LAME compiled in or ffmpeg on the PATH.");
        break;
    case Codec::Ogg:
        if (!VorbisEncoder::isSupported() && !ffmpeg)
            warning = tr("Ogg needs either libvorbis compiled in or ffmpeg on the PATH.");
        break;
    case Codec::Opus:
        // ffmpeg is not considered here: the warning depends on built-in support alone.
        if (!OpusEncoder::isSupported())
            warning = tr("This build was compiled without Opus support; recordings are "
                         "written as WAV.");
        break;
    case Codec::Flac:
    case Codec::M4a:
        if (!ffmpeg)
            warning = tr("This codec requires ffmpeg on the PATH.");
        break;
    default:
        break;
    }
    // Set on each call, so an empty warning clears the one left by the previous codec. The choice
    // itself is not blocked.
    m_codecCombo->setToolTip(warning);
}
