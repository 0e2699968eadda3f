#include "accounts/sign_in_throttle.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/error_codes.h"
#include "service_clock.h"

namespace {
// Past this many tracked keys, keys with no failure left in the window are swept away.
constexpr qsizetype sweepAbove = 10000;
} // namespace

SignInThrottle::SignInThrottle(const ServiceClock &clock, Limits limits)
    : m_clock(clock), m_limits(limits)
{
}

void SignInThrottle::check(const QString &account, const QHostAddress &address)
{
    const QDateTime now = m_clock.now();
    QDateTime lockedUntil;
    auto lockOf = [&](const QString &key, int limit) {
        if (!m_failures.contains(key))
            return;
        const QList<QDateTime> &failures = recent(key, now);
        if (failures.size() < limit)
            return;
        const QDateTime until = failures.at(failures.size() - limit).addSecs(m_limits.window.count());
        if (!lockedUntil.isValid() || until > lockedUntil)
            lockedUntil = until;
    };
    if (!account.isEmpty())
        lockOf(accountKey(account), m_limits.perAccount);
    lockOf(addressKey(address), m_limits.perAddress);
    if (!lockedUntil.isValid())
        return;
    const qint64 minutes = qMax<qint64>(1, (now.secsTo(lockedUntil) + 59) / 60);
    throw ApiError(429, ErrorCode::tooManyAttempts, Messages::tooManySignInFailures(minutes));
}

void SignInThrottle::recordFailure(const QString &account, const QHostAddress &address)
{
    const QDateTime now = m_clock.now();
    if (m_failures.size() > sweepAbove)
        forgetExpired(now);
    if (!account.isEmpty())
        recent(accountKey(account), now).append(now);
    recent(addressKey(address), now).append(now);
}

void SignInThrottle::recordSuccess(const QString &account)
{
    m_failures.remove(accountKey(account));
}

QString SignInThrottle::accountKey(const QString &account)
{
    return QStringLiteral("account ") + account;
}

QString SignInThrottle::addressKey(const QHostAddress &address)
{
    // 127.0.0.1 and ::ffff:127.0.0.1 are one address.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return QStringLiteral("address ") + (isV4 ? QHostAddress(v4).toString() : address.toString());
}

QList<QDateTime> &SignInThrottle::recent(const QString &key, const QDateTime &now)
{
    QList<QDateTime> &failures = m_failures[key];
    const QDateTime start = now.addSecs(-m_limits.window.count());
    failures.removeIf([&](const QDateTime &moment) { return moment <= start; });
    return failures;
}

void SignInThrottle::forgetExpired(const QDateTime &now)
{
    const QDateTime start = now.addSecs(-m_limits.window.count());
    m_failures.removeIf([&](const auto &entry) {
        return entry.value().isEmpty() || entry.value().constLast() <= start;
    });
}
