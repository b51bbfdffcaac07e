#pragma once

#include "triggers/triggersource.h"
#include "ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The Triggers tab: the external trigger (serial contact, serial text or MIDI) and its run-on.
// The ports and devices are listed once, when the page is built. GUI thread only; the widgets
// are the page's children.
class TriggerPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit TriggerPage(QWidget *parent = nullptr);

    void load(const AppSettings &settings) override;
    void store(AppSettings &settings) const override;

private slots:
    // Shows the blocks of the chosen kind of trigger.
    void updateTriggerOptions();

private:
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

    // The loaded kind, for a box that shows none of its items.
    TriggerKind m_loadedKind = TriggerKind::Off;
};
