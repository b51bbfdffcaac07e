#pragma once

#include <QDialog>

#include "ui/settingspage.h"
#include "web/webpassword.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The Web tab: whether the web interface serves, on which address and port, the HTTPS
// certificate and key, and its password. The password is never shown nor kept as text: the page
// holds only its stored form (webpassword::hash), made when one is entered. GUI thread only; the
// widgets and the password dialog are the page's children.
class WebPage : public SettingsPage
{
    Q_OBJECT

public:
    struct Options
    {
        // Of the stored form of a new password; fewer only where a test makes many.
        int hashIterations = webpassword::kIterations;
    };

    explicit WebPage(QWidget *parent = nullptr);
    explicit WebPage(Options options, QWidget *parent = nullptr);

    void load(const AppSettings &settings) override;
    void store(AppSettings &settings) const override;

private slots:
    void choosePassword();
    void removePassword();
    void updateNotes();

private:
    void chooseFile(QLineEdit *edit, const QString &title);

    QCheckBox *m_enabledCheck = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QSpinBox *m_portSpin = nullptr;
    QLineEdit *m_certificateEdit = nullptr;
    QLineEdit *m_keyEdit = nullptr;
    QLabel *m_plainNote = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QPushButton *m_removePasswordButton = nullptr;
    Options m_options;
    QString m_passwordHash;
};

// Asks for a new password twice; OK only while both entries are the same and not empty. The
// entries are cleared when it closes. GUI thread only.
class WebPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WebPasswordDialog(QWidget *parent = nullptr);

    QString password() const;

    void done(int result) override;

private slots:
    void updateState();

private:
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QLabel *m_mismatch = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
