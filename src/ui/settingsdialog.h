#pragma once

#include <QDialog>
#include <QList>

class AppSettings;
class GeneralPage;
class OutputPage;
class QTabWidget;
class RecordingPage;
class SettingsPage;

// Edits every user setting the main window does not keep itself, on five pages (one class per
// tab). Filled from the given settings (not owned; they outlive the dialog) when it opens;
// nothing is written before OK, which stores every page, saves, updates start at logon and
// re-applies a changed appearance. GUI thread only; the pages are the dialog's children.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // Over the program's settings (AppSettings::instance()).
    explicit SettingsDialog(QWidget *parent = nullptr);
    explicit SettingsDialog(AppSettings &settings, QWidget *parent = nullptr);
    ~SettingsDialog() override;

public slots:
    void accept() override;

private:
    AppSettings &m_settings;
    QTabWidget *m_tabs = nullptr;
    RecordingPage *m_recording = nullptr;
    OutputPage *m_output = nullptr;
    // In tab order.
    QList<SettingsPage *> m_pages;
};
