#pragma once

#include <QByteArray>
#include <QDialog>

#include "encoding/codec.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// Edits every user setting the main window does not keep itself, on five pages. Filled from
// AppSettings when it opens; nothing is written before OK, which stores every control, saves,
// updates start at logon and re-applies a changed appearance. GUI thread only; the SMTP test
// runs on the event loop while the dialog stays usable.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

public slots:
    void accept() override;

private slots:
    // Refills the device list for the chosen source, keeping the selection where it can.
    void chooseSource();
    void chooseFolder();
    void updateFilenamePreview();
    void updateCodecOptions();
    void testSmtp();
    void updateTriggerOptions();

private:
    void buildUi();
    void loadFromSettings();
    void populateSourceLabel();
    void showTemplateHelp();
    Codec selectedCodec() const;

    QTabWidget *m_tabs = nullptr;

    // Recording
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

    // Output
    QLineEdit *m_folderEdit = nullptr;
    QLineEdit *m_templateEdit = nullptr;
    QLabel *m_previewLabel = nullptr;
    QSpinBox *m_splitSpin = nullptr;
    QCheckBox *m_alignCheck = nullptr;
    QCheckBox *m_autoDeleteCheck = nullptr;
    QSpinBox *m_daysSpin = nullptr;

    // Triggers
    QComboBox *m_triggerCombo = nullptr;
    QWidget *m_serialBlock = nullptr;
    QComboBox *m_serialPortCombo = nullptr;
    QComboBox *m_lineCombo = nullptr;
    QCheckBox *m_invertCheck = nullptr;
    QWidget *m_textBlock = nullptr;
    QComboBox *m_baudCombo = nullptr;
    QLineEdit *m_onCommandEdit = nullptr;
    QLineEdit *m_offCommandEdit = nullptr;
    QWidget *m_midiBlock = nullptr;
    QComboBox *m_midiDeviceCombo = nullptr;
    QSpinBox *m_midiChannelSpin = nullptr;
    QSpinBox *m_midiNumberSpin = nullptr;
    QSpinBox *m_holdSpin = nullptr;

    // Alerts
    QCheckBox *m_notifyCheck = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QLineEdit *m_subjectEdit = nullptr;
    QSpinBox *m_silenceSpin = nullptr;
    QDoubleSpinBox *m_thresholdSpin = nullptr;
    QLineEdit *m_smtpHostEdit = nullptr;
    QLineEdit *m_smtpUserEdit = nullptr;
    QSpinBox *m_smtpPortSpin = nullptr;
    QLineEdit *m_fromEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_tlsCheck = nullptr;
    QPushButton *m_testButton = nullptr;

    // General
    QComboBox *m_playbackCombo = nullptr;
    QCheckBox *m_checkUpdatesCheck = nullptr;
    QCheckBox *m_startWithSystemCheck = nullptr;
    QComboBox *m_closeActionCombo = nullptr;
    QComboBox *m_themeCombo = nullptr;
    QCheckBox *m_taskbarCheck = nullptr;
    QCheckBox *m_restartCheck = nullptr;
    QComboBox *m_languageCombo = nullptr;

    // The device last chosen for a source with a device list, so that a detour through the
    // stream source (whose list holds only a notice) does not lose it.
    QByteArray m_rememberedDevice;
    // The device box holds devices (not the stream notice).
    bool m_listsDevices = false;
};
