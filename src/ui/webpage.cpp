/*
 * Edits how the built-in web server is reached and protected, and asks for its password in a
 * dialog of its own. load() and store() copy the fields to and from the settings, with the
 * password held as a hash in m_passwordHash. Setting or removing a password changes that member
 * alone and reaches the settings through store(). updateNotes() derives the warning, the password
 * text and the Remove button from the current fields and hash, so it has to run after any change
 * to them. The password dialog compares its two entries on each edit and clears them when it
 * closes.
 */
#include "ui/webpage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/appsettings.h"

using namespace settingspage;

namespace {

bool isLoopback(const QString &address)
{
    const QString text = address.trimmed();
    if (text.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress host(text);
    return !host.isNull() && host.isLoopback();
}

} // namespace

WebPage::WebPage(QWidget *parent) : WebPage(Options(), parent) {}

WebPage::WebPage(Options options, QWidget *parent) : SettingsPage(parent), m_options(options)
{
    {
        auto *group = new QGroupBox(tr("Web interface"));
        auto *grid = new QGridLayout(group);
        m_enabledCheck = named(new QCheckBox(tr("Watch and control the station from a browser")),
                               "webEnabledCheck");
        grid->addWidget(m_enabledCheck, 0, 0, 1, 3);

        m_addressEdit = named(new QLineEdit, "webAddressEdit");
        m_addressEdit->setToolTip(tr("127.0.0.1 answers this computer only; 0.0.0.0 answers on "
                                     "every network this computer is on."));
        grid->addWidget(new QLabel(tr("Address:")), 1, 0);
        grid->addWidget(m_addressEdit, 1, 1, 1, 2);

        m_portSpin = named(new QSpinBox, "webPortSpin");
        // 0 takes any free port; what it got is in the log.
        m_portSpin->setRange(0, 65535);
        // Shown in place of the minimum, 0.
        m_portSpin->setSpecialValueText(tr("any free port"));
        grid->addWidget(new QLabel(tr("Port:")), 2, 0);
        grid->addWidget(m_portSpin, 2, 1);

        m_certificateEdit = named(new QLineEdit, "webCertificateEdit");
        auto *certificateButton =
            named(new QPushButton(QStringLiteral("...")), "webCertificateButton");
        certificateButton->setMaximumWidth(32);
        grid->addWidget(new QLabel(tr("HTTPS certificate:")), 3, 0);
        grid->addWidget(m_certificateEdit, 3, 1);
        grid->addWidget(certificateButton, 3, 2);
        connect(certificateButton, &QPushButton::clicked, this,
                [this] { chooseFile(m_certificateEdit, tr("Select the certificate file")); });

        m_keyEdit = named(new QLineEdit, "webKeyEdit");
        auto *keyButton = named(new QPushButton(QStringLiteral("...")), "webKeyButton");
        keyButton->setMaximumWidth(32);
        grid->addWidget(new QLabel(tr("HTTPS key:")), 4, 0);
        grid->addWidget(m_keyEdit, 4, 1);
        grid->addWidget(keyButton, 4, 2);
        connect(keyButton, &QPushButton::clicked, this,
                [this] { chooseFile(m_keyEdit, tr("Select the key file")); });

        m_plainNote = named(new QLabel(tr("Without both a certificate and a key, the password "
                                          "and the pages travel unencrypted over the network.")),
                            "webPlainNote");
        m_plainNote->setWordWrap(true);
        grid->addWidget(m_plainNote, 5, 0, 1, 3);
        grid->setColumnStretch(1, 1);
        column()->addWidget(group);

        // Connected to textChanged, so the note follows typing, a chosen file and load() alike.
        connect(m_addressEdit, &QLineEdit::textChanged, this, &WebPage::updateNotes);
        connect(m_certificateEdit, &QLineEdit::textChanged, this, &WebPage::updateNotes);
        connect(m_keyEdit, &QLineEdit::textChanged, this, &WebPage::updateNotes);
    }
    {
        auto *group = new QGroupBox(tr("Password"));
        auto *box = new QVBoxLayout(group);
        m_passwordLabel = named(new QLabel, "webPasswordLabel");
        m_passwordLabel->setWordWrap(true);
        box->addWidget(m_passwordLabel);
        auto *row = new QHBoxLayout;
        auto *setButton = named(new QPushButton(tr("Set password...")), "webSetPasswordButton");
        m_removePasswordButton =
            named(new QPushButton(tr("Remove password")), "webRemovePasswordButton");
        row->addWidget(setButton);
        row->addWidget(m_removePasswordButton);
        row->addStretch();
        box->addLayout(row);
        column()->addWidget(group);
        connect(setButton, &QPushButton::clicked, this, &WebPage::choosePassword);
        connect(m_removePasswordButton, &QPushButton::clicked, this, &WebPage::removePassword);
    }
    column()->addStretch();
    // Must come after both groups are built, since updateNotes() uses the password label and
    // button as well as the address fields.
    updateNotes();
}

void WebPage::load(const AppSettings &s)
{
    m_enabledCheck->setChecked(s.webEnabled);
    m_addressEdit->setText(s.webAddress);
    m_portSpin->setValue(s.webPort);
    m_certificateEdit->setText(s.webCertificate);
    m_keyEdit->setText(s.webKey);
    // The setText() calls above may already have run updateNotes() with the previous hash; the
    // call below brings the password text up to date, and also covers fields whose text did not
    // change.
    m_passwordHash = s.webPasswordHash;
    updateNotes();
}

void WebPage::store(AppSettings &s) const
{
    s.webEnabled = m_enabledCheck->isChecked();
    // Trimmed in the same way as in updateNotes(), so a field of mere spaces counts as empty in
    // both places. The password, by contrast, is taken as typed.
    s.webAddress = m_addressEdit->text().trimmed();
    s.webPort = m_portSpin->value();
    s.webCertificate = m_certificateEdit->text().trimmed();
    s.webKey = m_keyEdit->text().trimmed();
    s.webPasswordHash = m_passwordHash;
}

void WebPage::choosePassword()
{
    // Window-modal and not blocking, like the pages' message boxes.
    auto *dialog = new WebPasswordDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The entry is read while accepted is being handled, as done() clears it right afterwards.
    // Cancel never gets here and leaves the current hash alone.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_passwordHash = webpassword::hash(dialog->password(), m_options.hashIterations);
        updateNotes();
    });
    dialog->open();
}

void WebPage::removePassword()
{
    // An empty hash is what stands for "no password", both here and in updateNotes().
    m_passwordHash.clear();
    updateNotes();
}

void WebPage::updateNotes()
{
    // HTTPS needs both files: a certificate without a key still counts as plain. Only the presence
    // of the paths is looked at, not whether the files exist or fit together.
    const bool https =
        !m_certificateEdit->text().trimmed().isEmpty() && !m_keyEdit->text().trimmed().isEmpty();
    m_plainNote->setVisible(!https && !isLoopback(m_addressEdit->text()));
    const bool hasPassword = !m_passwordHash.isEmpty();
    m_passwordLabel->setText(hasPassword ? tr("A password is set.")
                                         : tr("No password is set: the web interface answers "
                                              "on this computer only (127.0.0.1)."));
    m_removePasswordButton->setEnabled(hasPassword);
}

void WebPage::chooseFile(QLineEdit *edit, const QString &title)
{
    // Opens at the path now in the field. Cancelling returns an empty string, which must not wipe
    // the existing entry.
    const QString file = QFileDialog::getOpenFileName(
        this, title, edit->text(), tr("PEM files (*.pem *.crt *.key);;All files (*)"));
    if (!file.isEmpty())
        edit->setText(QDir::toNativeSeparators(file));
}

WebPasswordDialog::WebPasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("webPasswordDialog"));
    setWindowTitle(tr("Web interface password"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_first = named(new QLineEdit, "webPasswordEdit");
    m_second = named(new QLineEdit, "webPasswordRepeatEdit");
    // The slot uses m_mismatch and m_buttons, which are created further down. Connecting here
    // works because nothing changes the text before they exist.
    for (QLineEdit *edit : {m_first, m_second}) {
        edit->setEchoMode(QLineEdit::Password);
        connect(edit, &QLineEdit::textChanged, this, &WebPasswordDialog::updateState);
    }
    form->addRow(tr("New password:"), m_first);
    form->addRow(tr("Repeat:"), m_second);
    layout->addLayout(form);
    m_mismatch = named(new QLabel(tr("The two entries differ.")), "webPasswordMismatch");
    layout->addWidget(m_mismatch);
    m_buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
                      "webPasswordButtons");
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the starting state: both entries are empty and equal, so the note is hidden and OK is
    // disabled.
    updateState();
}

// Valid until done() clears the entries, so it has to be read in a handler of accepted; later it
// returns an empty string.
QString WebPasswordDialog::password() const
{
    return m_first->text();
}

// accept() and reject() both end here, so the entries are cleared after OK and Cancel alike.
void WebPasswordDialog::done(int result)
{
    // After the accepted signal has been handled, so that the entries do not outlive the dialog.
    QDialog::done(result);
    m_first->clear();
    m_second->clear();
}

void WebPasswordDialog::updateState()
{
    const bool same = m_first->text() == m_second->text();
    // No complaint until the second entry is begun: "abc" and nothing shows no note, "abc" and
    // "ab" shows it, and "abc" twice hides it and enables OK.
    m_mismatch->setVisible(!same && !m_second->text().isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(same && !m_first->text().isEmpty());
}
