#pragma once

#include "ui/settingspage.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The Alerts tab: silence notifications by mail and the SMTP account they go through, with a
// test message sent from the values on the page. The test runs on the event loop while the
// dialog stays usable. GUI thread only; the widgets and the test's client are the page's
// children.
class AlertsPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit AlertsPage(QWidget *parent = nullptr);

    void load(const AppSettings &settings) override;
    void store(AppSettings &settings) const override;

private slots:
    void testSmtp();

private:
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
};
