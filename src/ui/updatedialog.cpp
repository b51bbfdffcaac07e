/*
 * Shows what an update document says about a newer version and turns the user's answer into
 * signals. Version, date and notes are displayed as text, while the two addresses pass through
 * webAddress() first, and one that fails is not offered. A single handler serves the buttons: it
 * emits openUrl() or skipVersion() where needed and then closes the dialog. Opening the browser
 * and remembering a skipped version are left to the receiver.
 */
#include "ui/updatedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Addresses from the update document are opened as web pages only: another scheme could hand
// a local file or program to the system's default handler. Invalid when not a web address.
QUrl webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QUrl();
    return url;
}

} // namespace

UpdateDialog::UpdateDialog(const UpdateInfo &info, const QString &runningVersion, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Update Available"));
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    // The document's texts are shown as they are written, never as markup.
    auto *heading =
        new QLabel(info.critical ? tr("<h3 style='color:#c0392b'>Important update available</h3>")
                                 : tr("<h3>Update available</h3>"),
                   this);
    heading->setTextFormat(Qt::RichText);
    layout->addWidget(heading);

    // Escaped because the label renders rich text: a version of "<b>2" shows those characters
    // instead of bold type. The two-argument arg() fills both places in one pass, so a "%2" inside
    // the version is not replaced.
    QString text = tr("<p><b>Version %1</b> is available. You are running %2.</p>")
                       .arg(info.latestVersion.toHtmlEscaped(), runningVersion);
    if (!info.releaseDate.isEmpty())
        text += tr("<p style='color:gray'>Released %1</p>").arg(info.releaseDate.toHtmlEscaped());
    auto *summary = new QLabel(text, this);
    summary->setTextFormat(Qt::RichText);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    if (!info.notes.isEmpty()) {
        // A plain text edit does not interpret markup, so the notes need no escaping; longer notes
        // scroll within the height limit.
        auto *notes = new QPlainTextEdit(info.notes, this);
        notes->setReadOnly(true);
        notes->setFrameShape(QFrame::StyledPanel);
        notes->setMaximumHeight(130);
        layout->addWidget(notes);
    }

    const QUrl notesUrl = webAddress(info.notesUrl);
    if (!notesUrl.isEmpty()) {
        // Encoded as a URL first, then escaped for the attribute, so that a quote or an "&" in the
        // address cannot end or alter the href.
        auto *link = new QLabel(tr("<a href=\"%1\">Full release notes</a>")
                                    .arg(notesUrl.toString(QUrl::FullyEncoded).toHtmlEscaped()),
                                this);
        link->setTextFormat(Qt::RichText);
        // QLabel does not open links itself by default but emits linkActivated. The handler sends
        // the checked QUrl captured here, not the string from the label.
        connect(link, &QLabel::linkActivated, this, [this, notesUrl] { emit openUrl(notesUrl); });
        layout->addWidget(link);
    }

    const QUrl downloadUrl = webAddress(info.downloadUrl);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *download = buttons->addButton(tr("&Download..."), QDialogButtonBox::AcceptRole);
    // Without a usable address the button stays visible but disabled, so the handler never emits
    // an empty download address.
    download->setEnabled(!downloadUrl.isEmpty());
    download->setDefault(true);
    // Null for a critical update; the handler tests for that before comparing.
    QPushButton *skip = info.critical ? nullptr
                                      : buttons->addButton(tr("&Skip This Version"),
                                                           QDialogButtonBox::DestructiveRole);
    QPushButton *later = buttons->addButton(tr("&Later"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // Everything is captured by value because info is a reference that may be gone by the time a
    // button is clicked. The box's accepted and rejected signals are not connected, so closing is
    // up to this handler.
    connect(buttons, &QDialogButtonBox::clicked, this,
            [this, download, skip, later, downloadUrl,
             version = info.latestVersion](QAbstractButton *button) {
                if (button == download) {
                    emit openUrl(downloadUrl);
                    accept();
                } else if (skip && button == skip) {
                    // Skipping also ends in reject(), so the dialog's result does not tell it from
                    // Later; the signal does.
                    emit skipVersion(version);
                    reject();
                } else if (button == later) {
                    reject();
                }
            });
}
