#pragma once

#include <QByteArray>
#include <QDialog>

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
    int selectedCodec() const;

    QTabWidget *tabs = nullptr;

    // Recording
    QLabel *sourceLabel = nullptr;
    QComboBox *captureCombo = nullptr;
    QComboBox *deviceCombo = nullptr;
    QPushButton *refreshButton = nullptr;
    QWidget *streamBlock = nullptr;
    QLineEdit *streamUrlEdit = nullptr;
    QCheckBox *reconnectCheck = nullptr;
    QComboBox *codecCombo = nullptr;
    QComboBox *sampleRateCombo = nullptr;
    QComboBox *bitrateCombo = nullptr;
    QComboBox *channelsCombo = nullptr;
    QLabel *qualityLabel = nullptr;
    QSpinBox *qualitySpin = nullptr;
    QDoubleSpinBox *gainSpin = nullptr;
    QCheckBox *softLimitCheck = nullptr;

    // Output
    QLineEdit *folderEdit = nullptr;
    QLineEdit *templateEdit = nullptr;
    QLabel *previewLabel = nullptr;
    QSpinBox *splitSpin = nullptr;
    QCheckBox *alignCheck = nullptr;
    QCheckBox *autoDeleteCheck = nullptr;
    QSpinBox *daysSpin = nullptr;

    // Triggers
    QComboBox *triggerCombo = nullptr;
    QWidget *serialBlock = nullptr;
    QComboBox *serialPortCombo = nullptr;
    QComboBox *lineCombo = nullptr;
    QCheckBox *invertCheck = nullptr;
    QWidget *textBlock = nullptr;
    QComboBox *baudCombo = nullptr;
    QLineEdit *onCommandEdit = nullptr;
    QLineEdit *offCommandEdit = nullptr;
    QWidget *midiBlock = nullptr;
    QComboBox *midiDeviceCombo = nullptr;
    QSpinBox *midiChannelSpin = nullptr;
    QSpinBox *midiNumberSpin = nullptr;
    QSpinBox *holdSpin = nullptr;

    // Alerts
    QCheckBox *notifyCheck = nullptr;
    QLineEdit *emailEdit = nullptr;
    QLineEdit *subjectEdit = nullptr;
    QSpinBox *silenceSpin = nullptr;
    QDoubleSpinBox *thresholdSpin = nullptr;
    QLineEdit *smtpHostEdit = nullptr;
    QLineEdit *smtpUserEdit = nullptr;
    QSpinBox *smtpPortSpin = nullptr;
    QLineEdit *fromEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QCheckBox *tlsCheck = nullptr;
    QPushButton *testButton = nullptr;

    // General
    QComboBox *playbackCombo = nullptr;
    QCheckBox *checkUpdatesCheck = nullptr;
    QCheckBox *startWithSystemCheck = nullptr;
    QComboBox *closeActionCombo = nullptr;
    QComboBox *themeCombo = nullptr;
    QCheckBox *taskbarCheck = nullptr;
    QCheckBox *restartCheck = nullptr;
    QComboBox *languageCombo = nullptr;

    // The device last chosen for a source with a device list, so that a detour through the
    // stream source (whose list holds only a notice) does not lose it.
    QByteArray rememberedDevice;
    // The device box holds devices (not the stream notice).
    bool listsDevices = false;
};
