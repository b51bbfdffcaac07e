#pragma once

#include <QHash>
#include <QString>

#include <deque>

// Refuses sign-ins from an address that failed too often: maxFailures wrong passwords within
// windowMs shut it out for lockMs from the last of them, the right password included. Attempts
// while shut out are not counted, so the lock ends on time. Plain class fed a "now" (epoch
// milliseconds); GUI thread only.
class SignInLimiter
{
public:
    struct Options
    {
        int maxFailures = 5;
        qint64 windowMs = 60 * 1000;
        qint64 lockMs = 60 * 1000;
        // Addresses remembered at most; the stalest go first.
        int maxAddresses = 4096;
    };

    SignInLimiter() : SignInLimiter(Options()) {}
    explicit SignInLimiter(Options options) : m_options(options) {}

    // Whether an attempt from address is refused now.
    bool isBlocked(const QString &address, qint64 nowMs) const;
    // Milliseconds until address may try again (0 when it may now).
    qint64 retryAfterMs(const QString &address, qint64 nowMs) const;
    void recordFailure(const QString &address, qint64 nowMs);
    // A right password forgets the address's failures.
    void recordSuccess(const QString &address) { m_failures.remove(address); }

private:
    struct Entry
    {
        std::deque<qint64> failures; // times within the window, oldest first
        qint64 lockedUntil = 0;
    };
    void forgetStale(qint64 nowMs);

    Options m_options;
    QHash<QString, Entry> m_failures;
};
