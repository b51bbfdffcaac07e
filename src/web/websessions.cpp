/*
 * Keeps the signed-in sessions in one hash, filed under the SHA-256 digest of their tokens.
 * create() first drops what has expired, then makes room and files a new session; find() digests
 * the presented token the same way and erases the entry if its password hash or expiry no longer
 * holds. The pointer find() returns leads into the hash, so use it before the next call that
 * changes the table.
 */
#include "web/websessions.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "web/webpassword.h"

#include <algorithm>

WebSessions::Session WebSessions::create(const QString &passwordHash, const QDateTime &now)
{
    prune(now);
    // With the limit at 256 and 256 sessions left after pruning, the oldest goes and the new one
    // is again the 256th. A limit of 0 or less counts as 1, so min_element() is not run on an
    // empty table.
    while (int(m_sessions.size()) >= std::max(1, m_options.maxSessions)) {
        auto oldest = std::min_element(
            m_sessions.begin(), m_sessions.end(),
            [](const Session &a, const Session &b) { return a.created < b.created; });
        m_sessions.erase(oldest);
    }
    Session session;
    session.token = randomToken();
    session.csrf = randomToken();
    session.passwordHash = passwordHash;
    session.created = now;
    session.expires = now.addSecs(m_options.lifetimeSeconds);
    m_sessions.insert(keyOf(session.token), session);
    return session;
}

const WebSessions::Session *WebSessions::find(const QByteArray &token, const QString &passwordHash,
                                              const QDateTime &now)
{
    if (token.size() != 32)
        return nullptr;
    auto it = m_sessions.find(keyOf(token));
    if (it == m_sessions.end())
        return nullptr;
    // An empty passwordHash matches no session.
    const bool samePassword =
        !passwordHash.isEmpty() &&
        webpassword::constantTimeEquals(it->passwordHash.toUtf8(), passwordHash.toUtf8());
    if (!samePassword || now >= it->expires) {
        m_sessions.erase(it);
        return nullptr;
    }
    return &it.value();
}

void WebSessions::remove(const QByteArray &token)
{
    m_sessions.remove(keyOf(token));
}

void WebSessions::prune(const QDateTime &now)
{
    m_sessions.removeIf(
        [&now](const QHash<QByteArray, Session>::iterator &it) { return now >= it->expires; });
}

QByteArray WebSessions::keyOf(const QByteArray &token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

QByteArray WebSessions::randomToken()
{
    // Four 32-bit words are 16 bytes, hence the 32 hex digits find() insists on.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

QString WebSessions::generatePassword(int length)
{
    static const char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    constexpr int kSize = int(sizeof kAlphabet) - 1;
    QString password;
    password.reserve(length);
    for (int i = 0; i < length; ++i)
        password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(kSize)]);
    return password;
}
