/*
 * Builds a fixed-size dialog entirely in its constructor, with the logo, a rich text and an OK
 * button in one column. A clicked link is only passed on as openUrl().
 */
#include "ui/aboutbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

AboutBox::AboutBox(const QString &version, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("About Corvelle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 16);
    layout->setSpacing(16);

    // Scaled in physical pixels and tagged with the ratio, so it stays sharp on dense screens.
    // The box is not shown yet: the ratio is that of the window it belongs to.
    const qreal ratio = parent ? parent->devicePixelRatioF() : devicePixelRatioF();
    QPixmap logo(QStringLiteral(":/branding/logo.png"));
    if (!logo.isNull()) {
        // At a ratio of 1.5 the logo is scaled to 540 device pixels and, once tagged, still takes
        // 360 logical pixels in the layout.
        logo = logo.scaledToWidth(qRound(360 * ratio), Qt::SmoothTransformation);
        logo.setDevicePixelRatio(ratio);
    }
    auto *picture = new QLabel(this);
    picture->setPixmap(logo);
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    auto *text = new QLabel(
        tr("<p style='margin-top:0'><b>Version %1</b><br>Continuous broadcast logging and "
           "archiving, part of the %2 suite.</p><p>%3</p><p><a href=\"%5\">%5</a><br>"
           "<a href=\"%4\">%4</a></p>")
            .arg(version, QStringLiteral("Penmarrow"),
                 tr("Copyright (c) 2026 Penmarrow. Free software under the GNU General Public "
                    "License, version 3 or later."),
                 QStringLiteral("https://penmarrow.org"),
                 QStringLiteral("https://penmarrow.org/corvelle")),
        this);
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Makes the links clickable. As opening external links is not switched on, QLabel emits
    // linkActivated instead of opening them itself.
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(text, &QLabel::linkActivated, this,
            [this](const QString &link) { emit openUrl(QUrl(link)); });
    layout->addWidget(text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // Must come last: the hint covers only the widgets that are already in the layout.
    setFixedSize(sizeHint());
}
