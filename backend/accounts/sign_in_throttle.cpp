#include "accounts/sign_in_throttle.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/error_codes.h"
#include "service_clock.h"

SignInThrottle::SignInThrottle(const ServiceClock &clock, Limits limits)
    : m_clock(clock), m_limits(limits), m_failures(limits.window)
{
}

void SignInThrottle::check(const QString &account, const QHostAddress &address,
                           RefusalMessage message)
{
    const QDateTime now = m_clock.now();
    QDateTime lockedUntil =
        m_failures.lockedUntil(AttemptWindow::addressKey(address), m_limits.perAddress, now);
    if (!account.isEmpty()) {
        const QDateTime accountLock =
            m_failures.lockedUntil(accountKey(account), m_limits.perAccount, now);
        if (accountLock.isValid() && (!lockedUntil.isValid() || accountLock > lockedUntil))
            lockedUntil = accountLock;
    }
    if (!lockedUntil.isValid())
        return;
    throw ApiError(429, ErrorCode::tooManyAttempts,
                   message(AttemptWindow::minutesUntil(now, lockedUntil)));
}

void SignInThrottle::recordFailure(const QString &account, const QHostAddress &address)
{
    const QDateTime now = m_clock.now();
    if (!account.isEmpty())
        m_failures.record(accountKey(account), now);
    m_failures.record(AttemptWindow::addressKey(address), now);
}

void SignInThrottle::recordSuccess(const QString &account)
{
    m_failures.forget(accountKey(account));
}

QString SignInThrottle::defaultMessage(qint64 minutes)
{
    return Messages::tooManySignInFailures(minutes);
}

QString SignInThrottle::accountKey(const QString &account)
{
    return QStringLiteral("account ") + account;
}
