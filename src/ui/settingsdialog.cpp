#include "ui/settingsdialog.h"

SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Settings"));
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::accept()
{
    QDialog::accept();
}

void SettingsDialog::chooseSource() {}
void SettingsDialog::chooseFolder() {}
void SettingsDialog::updateFilenamePreview() {}
void SettingsDialog::updateCodecOptions() {}
void SettingsDialog::testSmtp() {}
void SettingsDialog::updateTriggerOptions() {}
void SettingsDialog::buildUi() {}
void SettingsDialog::loadFromSettings() {}
void SettingsDialog::populateSourceLabel() {}
void SettingsDialog::showTemplateHelp() {}

int SettingsDialog::selectedCodec() const
{
    return 0;
}
