#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// The signed-in browsers: random session tokens, each with its own CSRF token, valid for a fixed
// time from sign-in (absolute, not sliding: a stolen cookie is worth no more than the lifetime)
// and only under the password hash it was made with, so a password change ends every session.
// Plain class fed a "now"; GUI thread only (no locking).
class WebSessions
{
public:
    struct Options
    {
        qint64 lifetimeSeconds = 12 * 3600;
        // The oldest sessions go when more are made; sign-ins are rate-limited, so this is
        // reached only by many real browsers.
        int maxSessions = 256;
    };

    struct Session
    {
        QByteArray token; // 32 hex digits (128 random bits): the cookie's value
        QByteArray csrf;  // 32 hex digits: the X-CSRF-Token header's value
        QString passwordHash;
        QDateTime created;
        QDateTime expires;
    };

    WebSessions() : WebSessions(Options()) {}
    explicit WebSessions(Options options) : m_options(options) {}

    // A new session under the stored password form passwordHash.
    Session create(const QString &passwordHash, const QDateTime &now);
    // The session of token if it is known, not expired and made under passwordHash (the
    // settings' current one); else null. Expired or outdated sessions are forgotten here.
    const Session *find(const QByteArray &token, const QString &passwordHash, const QDateTime &now);
    void remove(const QByteArray &token);
    void clear() { m_sessions.clear(); }
    int count() const { return int(m_sessions.size()); }
    qint64 lifetimeSeconds() const { return m_options.lifetimeSeconds; }

    // 128 random bits from the system's generator as 32 lower-case hex digits.
    static QByteArray randomToken();
    // A password of length characters from an alphabet without look-alikes (no 0/O, 1/l/I),
    // for an operator who asks for one; about 5.6 bits a character.
    static QString generatePassword(int length = 16);

private:
    void prune(const QDateTime &now);
    // Sessions are filed under a digest of their token, so that the lookup's timing tells
    // nothing about how much of a guessed token was right.
    static QByteArray keyOf(const QByteArray &token);

    Options m_options;
    QHash<QByteArray, Session> m_sessions;
};
