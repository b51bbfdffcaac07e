#pragma once

#include <QDialog>

class QCheckBox;

// Asks what closing the window should do: minimise to the tray (offered only while a tray
// icon is shown), exit, or nothing; and whether to remember the answer. Warns when a recording
// would stop. Modal; GUI thread only; its widgets are its children.
class CloseDialog : public QDialog
{
    Q_OBJECT

public:
    // The numbers are those of the stored close action.
    enum class Choice { Cancel = 0, MinimiseToTray = 1, Exit = 2 };

    CloseDialog(bool trayOffered, bool recording, QWidget *parent = nullptr);

    // Cancel until a button other than Cancel ends the dialog.
    Choice choice() const { return m_choice; }
    bool rememberChoice() const;

private:
    QCheckBox *m_remember = nullptr;
    Choice m_choice = Choice::Cancel;
};
