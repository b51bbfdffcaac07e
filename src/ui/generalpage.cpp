/*
 * Builds one settings tab out of three group boxes and copies values between its controls and an
 * AppSettings object. The constructor creates the widgets and gives each combo entry its setting's
 * value as item data; load() then selects entries by that data and store() reads it back, so the
 * visible texts can be translated without touching what is stored. Nothing here applies or saves a
 * setting: store() only fills the object it is handed.
 */
#include "ui/generalpage.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "app/theme.h"

using namespace settingspage;

GeneralPage::GeneralPage(QWidget *parent) : SettingsPage(parent)
{
    {
        auto *group = new QGroupBox(tr("Archive playback device"));
        auto *box = new QVBoxLayout(group);
        m_playbackCombo = named(new QComboBox, "playbackCombo");
        m_playbackCombo->setToolTip(tr("Where the archive browser plays recordings. A loopback "
                                       "recording of the same device records that playback too."));
        m_playbackCombo->addItem(tr("Default"), QByteArray());
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        // The description is only for display; the device id is the data, so two outputs with the
        // same description stay distinct entries.
        for (const QAudioDevice &device : outputs)
            m_playbackCombo->addItem(device.description(), device.id());
        // Widgets are created without a parent; adding them to the group's layout makes the group
        // their parent and so their owner.
        box->addWidget(m_playbackCombo);
        column()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Updates"));
        auto *grid = new QGridLayout(group);
        m_checkUpdatesCheck =
            named(new QCheckBox(tr("Check for updates at startup")), "checkUpdatesCheck");
        m_checkUpdatesCheck->setToolTip(
            tr("Checks the Penmarrow update service at most once every 20 hours, and whenever "
               "you use Help > Check for Updates."));
        grid->addWidget(m_checkUpdatesCheck, 0, 0);
        column()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("General"));
        auto *box = new QVBoxLayout(group);
        m_startWithSystemCheck =
            named(new QCheckBox(tr("Start with the operating system")), "startWithSystemCheck");
        box->addWidget(m_startWithSystemCheck);

        auto *closeRow = new QHBoxLayout;
        m_closeActionCombo = named(new QComboBox, "closeActionCombo");
        // Enum values are kept as plain int in the item data; load() looks them up as int too, and
        // store() casts them back. An entry with another type of data would break that round trip.
        m_closeActionCombo->addItem(tr("Ask me each time"), int(CloseAction::Ask));
        m_closeActionCombo->addItem(tr("Minimise to the tray"), int(CloseAction::MinimiseToTray));
        m_closeActionCombo->addItem(tr("Exit Corvelle"), int(CloseAction::Exit));
        closeRow->addWidget(new QLabel(tr("Closing the window:")));
        closeRow->addWidget(m_closeActionCombo);
        box->addLayout(closeRow);

        auto *themeRow = new QHBoxLayout;
        m_themeCombo = named(new QComboBox, "themeCombo");
        m_themeCombo->addItem(tr("Follow system"), int(Theme::System));
        m_themeCombo->addItem(tr("Light"), int(Theme::Light));
        m_themeCombo->addItem(tr("Dark"), int(Theme::Dark));
        themeRow->addWidget(new QLabel(tr("Appearance:")));
        themeRow->addWidget(m_themeCombo);
        box->addLayout(themeRow);

        // With this off, the main window hides itself when minimised, provided it has a tray icon
        // to come back from.
        m_taskbarCheck = named(new QCheckBox(tr("Show button on taskbar")), "taskbarCheck");
        box->addWidget(m_taskbarCheck);
        m_restartCheck =
            named(new QCheckBox(tr("Restart the program if it crashes or hangs")), "restartCheck");
        box->addWidget(m_restartCheck);

        auto *languageRow = new QHBoxLayout;
        m_languageCombo = named(new QComboBox, "languageCombo");
        m_languageCombo->addItem(tr("System language"), QString());
        // Each language under its own name, the same in every translation.
        m_languageCombo->addItem(QStringLiteral("English"), QStringLiteral("en"));
        m_languageCombo->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
        m_languageCombo->addItem(QStringLiteral("Espanol"), QStringLiteral("es"));
        m_languageCombo->addItem(QStringLiteral("Francais"), QStringLiteral("fr"));
        m_languageCombo->addItem(QStringLiteral("Russkiy"), QStringLiteral("ru"));
        languageRow->addWidget(new QLabel(tr("Language:")));
        languageRow->addWidget(m_languageCombo, 1);
        box->addLayout(languageRow);
        column()->addWidget(group);
    }
    // The stretch takes up spare height, so the groups stay together at the top.
    column()->addStretch();
}

// Fills the controls from the settings. Combos are matched by item data rather than by row, so the
// number of listed playback devices does not matter.
void GeneralPage::load(const AppSettings &s)
{
    selectDataOrFirst(m_playbackCombo, s.playbackId);
    m_checkUpdatesCheck->setChecked(s.checkAtStartup);
    m_startWithSystemCheck->setChecked(s.startWithSystem);
    selectDataOrFirst(m_closeActionCombo, int(s.closeAction));
    selectDataOrFirst(m_themeCombo, int(s.theme));
    m_taskbarCheck->setChecked(s.taskbarButton);
    m_restartCheck->setChecked(s.restartOnCrash);
    selectDataOrFirst(m_languageCombo, s.language);
}

// Writes the controls back into s. A combo gives an optional value: if it holds none, the field in
// s keeps what it had, while the check boxes are always written.
void GeneralPage::store(AppSettings &s) const
{
    if (const auto v = currentData(m_playbackCombo))
        s.playbackId = v->toByteArray();
    s.checkAtStartup = m_checkUpdatesCheck->isChecked();
    s.startWithSystem = m_startWithSystemCheck->isChecked();
    // The cast is unchecked and relies on the item data having come from CloseAction values in the
    // constructor.
    if (const auto v = currentData(m_closeActionCombo))
        s.closeAction = CloseAction(v->toInt());
    if (const auto v = currentData(m_themeCombo))
        s.theme = Theme::fromInt(v->toInt());
    s.taskbarButton = m_taskbarCheck->isChecked();
    s.restartOnCrash = m_restartCheck->isChecked();
    if (const auto v = currentData(m_languageCombo))
        s.language = v->toString();
}
