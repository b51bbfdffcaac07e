#pragma once

#include <QDialog>
#include <QUrl>

// The program's logo, version, licence and web addresses. Modal; GUI thread only; its widgets
// are its children. Opening a link is the caller's, through openUrl().
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(const QString &version, QWidget *parent = nullptr);

signals:
    void openUrl(const QUrl &url);
};
