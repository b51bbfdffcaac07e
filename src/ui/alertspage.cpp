/*
 * Builds the form for silence alerts and the mail account, copies it from and to AppSettings, and
 * sends a test mail from it. load() fills the widgets and store() reads them back, touching
 * nothing but the widgets and the struct passed in. testSmtp() reads the widgets directly, so
 * edits that are not stored yet are what it tests. Its result arrives later through the client's
 * finished signal, and the Test button is disabled until then.
 */
#include "ui/alertspage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "net/smtpclient.h"

using namespace settingspage;

// Labels sit in the row above their fields, so the rows go in pairs: 1 and 2, 3 and 4, up to 7 and
// 8. The fields are created without a parent and get the group as theirs when the grid takes them.
AlertsPage::AlertsPage(QWidget *parent) : SettingsPage(parent)
{
    auto *group = new QGroupBox(tr("Alerts"));
    auto *grid = new QGridLayout(group);
    m_notifyCheck = named(new QCheckBox(tr("Send silence notifications")), "notifyCheck");
    grid->addWidget(m_notifyCheck, 0, 0, 1, 3);

    m_emailEdit = named(new QLineEdit, "emailEdit");
    grid->addWidget(new QLabel(tr("Email address:")), 1, 0, 1, 2);
    grid->addWidget(m_emailEdit, 2, 0, 1, 2);
    m_subjectEdit = named(new QLineEdit, "subjectEdit");
    grid->addWidget(new QLabel(tr("Subject:")), 1, 2);
    grid->addWidget(m_subjectEdit, 2, 2);

    m_silenceSpin = named(new QSpinBox, "silenceSpin");
    // The spin box clamps what load() sets: a stored 0 shows as 1, and store() then writes 1 back.
    m_silenceSpin->setRange(1, 3600);
    m_silenceSpin->setSuffix(tr(" sec"));
    grid->addWidget(new QLabel(tr("Silence duration:")), 3, 0);
    grid->addWidget(m_silenceSpin, 4, 0);
    m_thresholdSpin = named(new QDoubleSpinBox, "thresholdSpin");
    m_thresholdSpin->setRange(-90.0, 0.0);
    // setValue() rounds to this precision, so a stored -42.37 comes back from store() as -42.4.
    m_thresholdSpin->setDecimals(1);
    m_thresholdSpin->setSuffix(tr(" dB"));
    grid->addWidget(new QLabel(tr("Threshold:")), 3, 1);
    grid->addWidget(m_thresholdSpin, 4, 1);

    m_smtpHostEdit = named(new QLineEdit, "smtpHostEdit");
    grid->addWidget(new QLabel(tr("SMTP server:")), 5, 0);
    grid->addWidget(m_smtpHostEdit, 6, 0);
    m_smtpUserEdit = named(new QLineEdit, "smtpUserEdit");
    grid->addWidget(new QLabel(tr("User name:")), 5, 1);
    grid->addWidget(m_smtpUserEdit, 6, 1);
    m_smtpPortSpin = named(new QSpinBox, "smtpPortSpin");
    m_smtpPortSpin->setRange(1, 65535);
    grid->addWidget(new QLabel(tr("Port:")), 5, 2);
    grid->addWidget(m_smtpPortSpin, 6, 2);

    m_fromEdit = named(new QLineEdit, "fromEdit");
    grid->addWidget(new QLabel(tr("From email:")), 7, 0);
    grid->addWidget(m_fromEdit, 8, 0);
    m_passwordEdit = named(new QLineEdit, "passwordEdit");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(tr("Password:")), 7, 1);
    grid->addWidget(m_passwordEdit, 8, 1);
    m_tlsCheck = named(new QCheckBox(tr("Use TLS")), "tlsCheck");
    grid->addWidget(m_tlsCheck, 8, 2);

    m_testButton = named(new QPushButton(tr("&Test")), "testButton");
    grid->addWidget(m_testButton, 9, 2, Qt::AlignRight);
    column()->addWidget(group);
    column()->addStretch();

    connect(m_testButton, &QPushButton::clicked, this, &AlertsPage::testSmtp);
}

void AlertsPage::load(const AppSettings &s)
{
    m_notifyCheck->setChecked(s.silenceNotify);
    m_emailEdit->setText(s.email);
    m_subjectEdit->setText(s.subject);
    m_silenceSpin->setValue(s.silenceSeconds);
    m_thresholdSpin->setValue(s.thresholdDb);
    m_smtpHostEdit->setText(s.smtpHost);
    m_smtpUserEdit->setText(s.smtpUser);
    m_smtpPortSpin->setValue(s.smtpPort);
    m_fromEdit->setText(s.from);
    m_passwordEdit->setText(s.smtpPass);
    m_tlsCheck->setChecked(s.tls);
}

// Blanks around the addresses, the host and the user name are dropped. The subject and the
// password are kept exactly as typed, because a blank can be part of them.
void AlertsPage::store(AppSettings &s) const
{
    s.silenceNotify = m_notifyCheck->isChecked();
    s.email = m_emailEdit->text().trimmed();
    s.subject = m_subjectEdit->text();
    s.silenceSeconds = m_silenceSpin->value();
    s.thresholdDb = m_thresholdSpin->value();
    s.smtpHost = m_smtpHostEdit->text().trimmed();
    s.smtpUser = m_smtpUserEdit->text().trimmed();
    s.smtpPort = m_smtpPortSpin->value();
    s.from = m_fromEdit->text().trimmed();
    s.smtpPass = m_passwordEdit->text();
    s.tls = m_tlsCheck->isChecked();
}

void AlertsPage::testSmtp()
{
    const QString server = m_smtpHostEdit->text().trimmed();
    const QString recipient = m_emailEdit->text().trimmed();
    // Tested after trimming, so a field holding only blanks counts as empty.
    if (server.isEmpty() || recipient.isEmpty()) {
        showMessage(this, QMessageBox::Warning, tr("Test"),
                    tr("Enter at least an SMTP server and a recipient address."));
        return;
    }

    // Trimmed the same way as in store(), so the test uses the values that storing the page would
    // give.
    SmtpClient::Config config;
    config.host = server;
    config.port = m_smtpPortSpin->value();
    config.user = m_smtpUserEdit->text().trimmed();
    config.password = m_passwordEdit->text();
    config.from = m_fromEdit->text().trimmed();
    config.useTls = m_tlsCheck->isChecked();

    // Keeps a second click from starting another test while this one runs.
    m_testButton->setEnabled(false);
    auto *client = new SmtpClient(this);
    // Connected before send(), so that a result reported from within that call would not be
    // missed.
    connect(client, &SmtpClient::finished, this, [this, client](bool ok, const QString &message) {
        m_testButton->setEnabled(true);
        // The text may be the server's own reply: shown as it is, never as markup.
        if (ok)
            showMessage(this, QMessageBox::Information, tr("Test"), message);
        else
            showMessage(this, QMessageBox::Warning, tr("Test failed"), message);
        // Deleted later rather than at once, because the client is still emitting the signal that
        // runs this lambda.
        client->deleteLater();
    });
    client->send(config, recipient, tr("Corvelle test message"),
                 tr("This is a test message from Corvelle.") + QLatin1Char('\n') +
                     tr("If you received it, silence notifications are configured correctly."));
}
