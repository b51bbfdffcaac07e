#pragma once

#include <QString>

// Who is told about silence, and through which mail server. A plain value.
struct AlertConfig
{
    bool silenceNotify = false;
    QString email;
    QString subject = QStringLiteral("Corvelle - Silence");
    QString smtpHost;
    QString smtpUser;
    QString smtpPass;
    int smtpPort = 465;
    QString from;
    bool tls = true;
};
