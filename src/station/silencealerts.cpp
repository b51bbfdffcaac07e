/*
 * Turns a silence episode into one mail and limits how often that happens. report() first checks
 * that alerts are on and addressed, then that the pause since m_lastAttempt is over, and only then
 * hands the text to a new mail client. The client's finished signal comes back as a log line.
 */
#include "station/silencealerts.h"

#include <QLocale>

namespace {

// Compared with whole seconds: 899.9 s counts as 899 and is still held back, 900 s goes through.
constexpr qint64 kPauseSecs = 899;

// Whether `since` lies at most `seconds` before `now`. A clock set back puts `now` before
// `since`: that counts as time passed, so it never keeps an alert back.
bool within(const QDateTime &since, const QDateTime &now, qint64 seconds)
{
    if (!since.isValid())
        return false;
    const qint64 passed = since.secsTo(now);
    return passed >= 0 && passed <= seconds;
}

} // namespace

SilenceAlerts::SilenceAlerts(const AlertConfig &config, QObject *parent)
    : SilenceAlerts(config, Options(), parent)
{
}

SilenceAlerts::SilenceAlerts(const AlertConfig &config, Options options, QObject *parent)
    : QObject(parent), m_config(config), m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = systemClock();
    m_options.smtp.clock = m_options.clock;
}

void SilenceAlerts::setConfig(const AlertConfig &config)
{
    // m_lastAttempt stays, so new settings do not shorten a pause already running.
    m_config = config;
}

void SilenceAlerts::report(const Episode &episode)
{
    // Leaves before the attempt is noted: an episode that cannot be mailed uses up no pause.
    if (!m_config.silenceNotify || m_config.smtpHost.isEmpty() || m_config.email.isEmpty())
        return;
    const QDateTime now = m_options.clock();
    if (within(m_lastAttempt, now, kPauseSecs))
        return;
    // The attempt counts, delivered or not: a failing server is not asked every episode.
    m_lastAttempt = now;

    SmtpClient::Config server;
    server.host = m_config.smtpHost;
    server.port = m_config.smtpPort;
    server.user = m_config.smtpUser;
    server.password = m_config.smtpPass;
    server.from = m_config.from.isEmpty() ? m_config.smtpUser : m_config.from;
    server.useTls = m_config.tls;

    // All five values go into one arg() call, so a "%1" inside a source or file name is not taken
    // for a placeholder.
    const QString body =
        tr("Corvelle detected silence on the recorded source.\n\nTime: %1\nSource: %2\n"
           "Threshold: %3 dB for %4 seconds\nCurrent file: %5\n")
            .arg(now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), episode.source,
                 QLocale().toString(episode.thresholdDb, 'g', 6), QString::number(episode.seconds),
                 episode.currentFile);

    auto *client = new SmtpClient(m_options.smtp, this);
    connect(client, &SmtpClient::finished, this, [this, client](bool ok, const QString &message) {
        emit logMessage(ok ? tr("Silence notification sent")
                           : tr("Silence notification failed: %1").arg(message));
        // The client is still emitting finished here, so it is deleted later, from the event loop.
        client->deleteLater();
    });
    client->send(server, m_config.email, m_config.subject, body);
}
