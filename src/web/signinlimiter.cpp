/*
 * Keeps recent failure times and the end of a lock for each address, and derives the waiting time
 * from them. recordFailure adds a time and turns a full window into a lock, while isBlocked and
 * retryAfterMs read the same table without changing it. A new address goes through forgetStale
 * first when the table is full.
 */
#include "web/signinlimiter.h"

#include <algorithm>

bool SignInLimiter::isBlocked(const QString &address, qint64 nowMs) const
{
    return retryAfterMs(address, nowMs) > 0;
}

qint64 SignInLimiter::retryAfterMs(const QString &address, qint64 nowMs) const
{
    const auto it = m_failures.constFind(address);
    if (it == m_failures.cend())
        return 0;
    return std::max<qint64>(0, it->lockedUntil - nowMs);
}

void SignInLimiter::recordFailure(const QString &address, qint64 nowMs)
{
    if (isBlocked(address, nowMs))
        return;
    if (!m_failures.contains(address) && int(m_failures.size()) >= m_options.maxAddresses)
        forgetStale(nowMs);
    Entry &entry = m_failures[address];
    // With windowMs 60000 and nowMs 100000, a time of 40000 is dropped and 40001 stays, so the
    // size below counts failures inside the window.
    while (!entry.failures.empty() && entry.failures.front() <= nowMs - m_options.windowMs)
        entry.failures.pop_front();
    entry.failures.push_back(nowMs);
    if (int(entry.failures.size()) >= m_options.maxFailures) {
        entry.lockedUntil = nowMs + m_options.lockMs;
        // The lock replaces the count: once it ends, the address starts again from zero.
        entry.failures.clear();
    }
}

void SignInLimiter::forgetStale(qint64 nowMs)
{
    m_failures.removeIf([&](const QHash<QString, Entry>::iterator &it) {
        const bool recent =
            !it->failures.empty() && it->failures.back() > nowMs - m_options.windowMs;
        return !recent && it->lockedUntil <= nowMs;
    });
    // All recent: the one that failed longest ago goes.
    while (int(m_failures.size()) >= m_options.maxAddresses) {
        auto stalest = std::min_element(
            m_failures.begin(), m_failures.end(), [](const Entry &a, const Entry &b) {
                const qint64 ta =
                    std::max(a.lockedUntil, a.failures.empty() ? 0 : a.failures.back());
                const qint64 tb =
                    std::max(b.lockedUntil, b.failures.empty() ? 0 : b.failures.back());
                return ta < tb;
            });
        m_failures.erase(stalest);
    }
}
