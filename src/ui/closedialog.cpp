/*
 * Asks how to close the program, with text, buttons and default button depending on whether the
 * tray is offered. A click stores the choice and then ends the dialog, after which the caller
 * reads it. Escape ends the dialog without a click, so the choice stays Cancel.
 */
#include "ui/closedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CloseDialog::CloseDialog(bool trayOffered, bool recording, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Close Corvelle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    QString text = trayOffered ? tr("<b>What would you like to do?</b><p>Corvelle can keep running "
                                    "in the notification area so logging continues, or close "
                                    "completely.</p>")
                               : tr("<b>Exit Corvelle?</b>");
    if (recording)
        text += tr("<p style='color:#c0392b'><b>A recording is in progress.</b> Exiting will stop "
                   "it.</p>");
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    m_remember = new QCheckBox(tr("Remember my choice and stop asking"), this);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *trayButton =
        trayOffered ? buttons->addButton(tr("&Minimise to Tray"), QDialogButtonBox::AcceptRole)
                    : nullptr;
    QPushButton *exitButton = buttons->addButton(tr("E&xit"), QDialogButtonBox::DestructiveRole);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    (trayButton ? trayButton : exitButton)->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(m_remember);
    layout->addWidget(buttons);

    // Uses clicked() because a button with DestructiveRole, such as Exit, triggers neither
    // accepted() nor rejected().
    connect(buttons, &QDialogButtonBox::clicked, this,
            [this, trayButton, exitButton](QAbstractButton *button) {
                // Set before done(), which ends the dialog. Without a tray button the pointer is
                // null and matches no clicked button.
                m_choice = button == trayButton   ? Choice::MinimiseToTray
                           : button == exitButton ? Choice::Exit
                                                  : Choice::Cancel;
                done(m_choice != Choice::Cancel ? QDialog::Accepted : QDialog::Rejected);
            });
}

bool CloseDialog::rememberChoice() const
{
    // The tick is reported after Cancel too, so it has to be read together with choice().
    return m_remember->isChecked();
}
