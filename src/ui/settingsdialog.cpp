/*
 * Builds the tabbed settings window and moves the settings between the store and the pages. The
 * constructor creates the pages, loads them from the referenced settings and then passes the
 * chosen codec on to the output page. Edits stay in the widgets until OK, where accept() has the
 * pages write back before saving and applying the effects. Cancel goes straight to reject(), so
 * the settings object stays as it was.
 */
#include "ui/settingsdialog.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "app/theme.h"
#include "ui/alertspage.h"
#include "ui/generalpage.h"
#include "ui/outputpage.h"
#include "ui/recordingpage.h"
#include "ui/triggerpage.h"
#include "ui/webpage.h"

SettingsDialog::SettingsDialog(QWidget *parent) : SettingsDialog(*AppSettings::instance(), parent)
{
}

SettingsDialog::SettingsDialog(AppSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(tr("Settings"));
    resize(560, 520);
    setMaximumHeight(760);

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);

    m_recording = new RecordingPage;
    m_output = new OutputPage;
    // Built without a parent: addTab() hands the pages to the tab widget, which then owns them.
    // The order here is the tab order and also the order of loading and storing.
    const QList<QPair<SettingsPage *, QString>> tabs = {
        {m_recording, tr("&Recording")},    {m_output, tr("&Output")},
        {new TriggerPage, tr("&Triggers")}, {new AlertsPage, tr("&Alerts")},
        {new GeneralPage, tr("&General")},  {new WebPage, tr("&Web")},
    };
    for (const auto &[page, title] : tabs) {
        m_tabs->addTab(page, title);
        m_pages << page;
    }
    // The file name preview shows the extension of the codec chosen on the recording page.
    connect(m_recording, &RecordingPage::codecChanged, m_output, &OutputPage::setCodec);

    for (SettingsPage *page : std::as_const(m_pages))
        page->load(m_settings);
    // Set once by hand, because the output page must know the codec even when loading did not
    // change it and so raised no codecChanged.
    m_output->setCodec(m_recording->selectedCodec());
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::accept()
{
    AppSettings *s = &m_settings;
    // Read before the pages store, since store() may overwrite the theme and the comparison below
    // needs the old value.
    const Theme::Mode previousTheme = s->theme;
    for (const SettingsPage *page : std::as_const(m_pages))
        page->store(*s);

    s->save();
    s->applyStartWithSystem();
    if (s->theme != previousTheme)
        Theme::apply(s->theme);
    QDialog::accept();
}
