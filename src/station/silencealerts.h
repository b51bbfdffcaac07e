#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "core/clock.h"
#include "net/smtpclient.h"
#include "station/alertconfig.h"

// Mails the operator about silence on the recorded source: at most one mail in 15 minutes,
// counting every attempt, delivered or not, so a failing server is not asked at every episode.
// Tells how each attempt ended as a log line. GUI thread only; owns the mail clients it starts
// (children, each gone once it has finished).
class SilenceAlerts : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        Clock clock = systemClock();
        // The mail client's seams (its clock is replaced by the one above).
        SmtpClient::Options smtp;
    };

    // What the mail says about one episode.
    struct Episode
    {
        int seconds = 0;
        QString source;
        double thresholdDb = 0.0;
        QString currentFile;
    };

    explicit SilenceAlerts(const AlertConfig &config, QObject *parent = nullptr);
    SilenceAlerts(const AlertConfig &config, Options options, QObject *parent = nullptr);

    // Applies from the next episode on; a mail on its way is not held up.
    void setConfig(const AlertConfig &config);
    // Mails the episode unless alerts are off, no server or address is set, or the last attempt
    // lies less than 15 minutes back.
    void report(const Episode &episode);

signals:
    void logMessage(const QString &text);

private:
    AlertConfig m_config;
    Options m_options;
    QDateTime m_lastAttempt;
};
