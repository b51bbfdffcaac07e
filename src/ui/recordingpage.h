#pragma once

#include <QByteArray>

#include "capture/captureconfig.h"
#include "encoding/codec.h"
#include "ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The Recording tab: where the audio comes from (loopback, input device or stream), its format
// and level. GUI thread only; the widgets are the page's children.
class RecordingPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit RecordingPage(QWidget *parent = nullptr);

    void load(const AppSettings &settings) override;
    void store(AppSettings &settings) const override;

    // The codec the page shows; the loaded one while the box shows none of its items.
    Codec selectedCodec() const;

signals:
    void codecChanged(Codec codec);

private slots:
    // Refills the device list for the chosen source, keeping the selection where it can.
    void chooseSource();
    void updateCodecOptions();

private:
    QLabel *m_sourceLabel = nullptr;
    QComboBox *m_captureCombo = nullptr;
    QComboBox *m_deviceCombo = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QWidget *m_streamBlock = nullptr;
    QLineEdit *m_streamUrlEdit = nullptr;
    QCheckBox *m_reconnectCheck = nullptr;
    QComboBox *m_codecCombo = nullptr;
    QComboBox *m_sampleRateCombo = nullptr;
    QComboBox *m_bitrateCombo = nullptr;
    QComboBox *m_channelsCombo = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QSpinBox *m_qualitySpin = nullptr;
    QDoubleSpinBox *m_gainSpin = nullptr;
    QCheckBox *m_softLimitCheck = nullptr;

    // The loaded values, for boxes that show none of their items.
    CaptureSource m_loadedSource = CaptureSource::Loopback;
    Codec m_loadedCodec = Codec::Mp3;
    // The device last chosen for a source with a device list, so that a detour through the
    // stream source (whose list holds only a notice) does not lose it.
    QByteArray m_rememberedDevice;
    // The device box holds devices (not the stream notice).
    bool m_listsDevices = false;
};
