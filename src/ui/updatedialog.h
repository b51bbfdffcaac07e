#pragma once

#include <QDialog>
#include <QUrl>

#include "net/updatechecker.h"

// Tells of a newer version: its number, date and notes, a link to the full release notes, and
// Download, Skip This Version (not for a critical update) and Later. Addresses from the update
// document are offered only when they are web addresses. Modal; GUI thread only; its widgets
// are its children. Opening an address and skipping are the caller's, through the signals.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDialog(const UpdateInfo &info, const QString &runningVersion, QWidget *parent = nullptr);

signals:
    // The release notes or the download, to open in the browser.
    void openUrl(const QUrl &url);
    // The operator does not want to hear of this version again.
    void skipVersion(const QString &version);
};
