#include "accounts/sign_in_throttle.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/error_codes.h"
#include "service_clock.h"

SignInThrottle::SignInThrottle(const ServiceClock &clock, Limits limits)
    : m_clock(clock)
    , m_limits(limits)
    , m_failures(limits.window)
    , m_inFlight(std::make_shared<SignInAttempt::InFlight>())
{}

std::shared_ptr<SignInAttempt> SignInThrottle::admit(const QString &account, const QHostAddress &address,
                                                     RefusalMessage message)
{
    const QDateTime now = m_clock.now();
    const QString addressKey = AttemptWindow::addressKey(address);
    const QString ownKey = account.isEmpty() ? QString() : accountKey(account);
    QDateTime until = lockedUntil(addressKey, m_limits.perAddress, now);
    if (!ownKey.isEmpty()) {
        const QDateTime accountLock = lockedUntil(ownKey, m_limits.perAccount, now);
        if (accountLock.isValid() && (!until.isValid() || accountLock > until))
            until = accountLock;
    }
    if (until.isValid())
        throw ApiError(429, ErrorCode::tooManyAttempts, message(AttemptWindow::minutesUntil(now, until)));
    return std::make_shared<SignInAttempt>(m_inFlight, ownKey, addressKey);
}

void SignInThrottle::recordFailure(SignInAttempt &attempt)
{
    attempt.end();
    const QDateTime now = m_clock.now();
    if (!attempt.accountKey().isEmpty())
        m_failures.record(attempt.accountKey(), now);
    m_failures.record(attempt.addressKey(), now);
}

void SignInThrottle::recordSuccess(SignInAttempt &attempt)
{
    attempt.end();
    if (!attempt.accountKey().isEmpty())
        m_failures.forget(attempt.accountKey());
}

QDateTime SignInThrottle::lockedUntil(const QString &key, int limit, const QDateTime &now)
{
    return m_failures.lockedUntil(key, limit, now, int(m_inFlight->value(key)));
}

QString SignInThrottle::defaultMessage(qint64 minutes)
{
    return Messages::tooManySignInFailures(minutes);
}

QString SignInThrottle::accountKey(const QString &account)
{
    return QStringLiteral("account ") + account;
}
