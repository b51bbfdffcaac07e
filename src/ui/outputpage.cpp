/*
 * Lets the user edit where recordings go, how they are named and split, and when old ones are
 * deleted. load() copies the settings into the widgets and store() copies the widgets back, so
 * edits stay on the page until store() is called. The file name preview is built from the template
 * field plus a codec and serial number kept as members, and is redone when the settings are loaded
 * or the template or codec changes. Call load() before store(): the widgets start out blank or at
 * their lowest values, and store() writes whatever they show.
 */
#include "ui/outputpage.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "recording/filenaming.h"
#include "recording/recorder.h"

using namespace settingspage;

OutputPage::OutputPage(QWidget *parent) : SettingsPage(parent)
{
    {
        auto *group = new QGroupBox(tr("Output"));
        auto *grid = new QGridLayout(group);
        m_folderEdit = named(new QLineEdit, "folderEdit");
        auto *folderButton = named(new QPushButton(QStringLiteral("...")), "folderButton");
        folderButton->setMaximumWidth(32);
        grid->addWidget(new QLabel(tr("Folder:")), 0, 0);
        // The widgets are created without a parent; adding them to the grid makes the group box
        // their owner.
        grid->addWidget(m_folderEdit, 0, 1);
        grid->addWidget(folderButton, 0, 2);
        connect(folderButton, &QPushButton::clicked, this, &OutputPage::chooseFolder);

        m_templateEdit = named(new QLineEdit, "templateEdit");
        auto *helpButton = named(new QPushButton(QStringLiteral("?")), "templateHelpButton");
        helpButton->setMaximumWidth(28);
        grid->addWidget(new QLabel(tr("Filename template:")), 1, 0);
        grid->addWidget(m_templateEdit, 1, 1);
        grid->addWidget(helpButton, 1, 2);
        connect(helpButton, &QPushButton::clicked, this, &OutputPage::showTemplateHelp);

        m_previewLabel = named(new QLabel, "previewLabel");
        // A template may hold characters that rich text would swallow.
        m_previewLabel->setTextFormat(Qt::PlainText);
        m_previewLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(m_previewLabel, 3, 0, 1, 3);

        m_splitSpin = named(new QSpinBox, "splitSpin");
        m_splitSpin->setRange(0, 1440);
        m_splitSpin->setSuffix(tr(" minute segments"));
        // The special text stands in for the spin box's minimum, so 0 reads "do not split". The
        // maximum of 1440 minutes is one day.
        m_splitSpin->setSpecialValueText(tr("do not split"));
        grid->addWidget(new QLabel(tr("Split records into:")), 4, 0);
        grid->addWidget(m_splitSpin, 4, 1);

        m_alignCheck = named(new QCheckBox(tr("Align splits to the clock")), "alignCheck");
        grid->addWidget(m_alignCheck, 5, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        column()->addWidget(group);
    }
    {
        auto *group = new QGroupBox(tr("Auto delete"));
        auto *row = new QHBoxLayout(group);
        m_autoDeleteCheck =
            named(new QCheckBox(tr("Delete records older than")), "autoDeleteCheck");
        m_daysSpin = named(new QSpinBox, "daysSpin");
        m_daysSpin->setRange(1, 3650);
        m_daysSpin->setSuffix(tr(" day(s)"));
        row->addWidget(m_autoDeleteCheck);
        row->addWidget(m_daysSpin);
        row->addStretch();
        column()->addWidget(group);
    }
    column()->addStretch();

    connect(m_templateEdit, &QLineEdit::textChanged, this, &OutputPage::updateFilenamePreview);
    // Fires on a change of state only, which is why load() also sets the enabled state itself.
    connect(m_autoDeleteCheck, &QCheckBox::toggled, m_daysSpin, &QSpinBox::setEnabled);
}

void OutputPage::load(const AppSettings &s)
{
    // Set before the template: setText() emits textChanged at once, and the preview it triggers
    // reads both members.
    m_codec = s.codec;
    m_serial = s.serial;
    m_folderEdit->setText(QDir::toNativeSeparators(s.folder));
    m_templateEdit->setText(s.fileTemplate);
    // A value outside the spin box's range is clamped, and store() then writes the clamped one:
    // 2000 minutes comes back as 1440.
    m_splitSpin->setValue(s.splitMinutes);
    m_alignCheck->setChecked(s.alignToClock);
    m_autoDeleteCheck->setChecked(s.housekeepingEnabled);
    m_daysSpin->setValue(s.housekeepingDays);
    // A box that is already unchecked emits no toggled() when unchecked again, so without this
    // line the days would stay editable on a first load with deletion off.
    m_daysSpin->setEnabled(m_autoDeleteCheck->isChecked());
    // An unchanged template emits no signal, yet the codec or serial may differ from the last
    // load.
    updateFilenamePreview();
}

void OutputPage::store(AppSettings &s) const
{
    // Backslashes too, whatever the platform's own separator: the store holds forward slashes.
    s.folder = QDir::fromNativeSeparators(m_folderEdit->text())
                   .replace(QLatin1Char('\\'), QLatin1Char('/'));
    s.fileTemplate = m_templateEdit->text();
    s.splitMinutes = m_splitSpin->value();
    s.alignToClock = m_alignCheck->isChecked();
    s.housekeepingEnabled = m_autoDeleteCheck->isChecked();
    s.housekeepingDays = m_daysSpin->value();
}

void OutputPage::setCodec(Codec codec)
{
    m_codec = codec;
    updateFilenamePreview();
}

void OutputPage::chooseFolder()
{
    // Cancelling returns an empty string, and the typed folder is then kept.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select the recordings folder"), m_folderEdit->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_folderEdit->setText(QDir::toNativeSeparators(folder));
}

void OutputPage::updateFilenamePreview()
{
    // From the dialog's own values: the settings change only when the dialog is accepted.
    RecordingConfig config;
    config.fileTemplate = m_templateEdit->text();
    config.serial = m_serial;
    config.encoder.codec = m_codec;
    // The time is taken at each call and no timer refreshes it, so the preview shows the moment of
    // the last update.
    const QString name = Recorder::previewFileName(config, QDateTime::currentDateTime());
    // The name is inserted after the translated text is parsed, so percent signs left in it are
    // not treated as placeholders.
    m_previewLabel->setText(tr("Filename test: %1").arg(name));
}

void OutputPage::showTemplateHelp()
{
    // No arg() is applied to this text, so the percent tokens reach the user as written.
    // Translations must keep them unchanged.
    showMessage(this, QMessageBox::Information, tr("Filename template"),
                tr("<p>Available tokens:</p><table>"
                   "<tr><td><b>%y</b></td><td>year (4 digits)</td></tr>"
                   "<tr><td><b>%m</b></td><td>month</td></tr>"
                   "<tr><td><b>%d</b></td><td>day</td></tr>"
                   "<tr><td><b>%hh</b></td><td>hour</td></tr>"
                   "<tr><td><b>%mm</b></td><td>minute</td></tr>"
                   "<tr><td><b>%ss</b></td><td>second</td></tr>"
                   "<tr><td><b>%sn</b></td><td>serial number, incremented automatically for "
                   "each file</td></tr></table>"
                   "<p>The file extension is added automatically.</p>"),
                Qt::RichText);
}
