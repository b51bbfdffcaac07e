#pragma once

#include "ui/settingspage.h"

class QCheckBox;
class QComboBox;

// The General tab: the archive's playback device, update checks, start at logon, what closing
// the window does, appearance, taskbar button, crash restart and language. The playback devices
// are listed once, when the page is built. GUI thread only; the widgets are the page's children.
class GeneralPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit GeneralPage(QWidget *parent = nullptr);

    void load(const AppSettings &settings) override;
    void store(AppSettings &settings) const override;

private:
    QComboBox *m_playbackCombo = nullptr;
    QCheckBox *m_checkUpdatesCheck = nullptr;
    QCheckBox *m_startWithSystemCheck = nullptr;
    QComboBox *m_closeActionCombo = nullptr;
    QComboBox *m_themeCombo = nullptr;
    QCheckBox *m_taskbarCheck = nullptr;
    QCheckBox *m_restartCheck = nullptr;
    QComboBox *m_languageCombo = nullptr;
};
