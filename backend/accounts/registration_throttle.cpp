#include "accounts/registration_throttle.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/error_codes.h"
#include "service_clock.h"

RegistrationThrottle::RegistrationThrottle(const ServiceClock &clock, Limits limits)
    : m_clock(clock)
    , m_limits(limits)
    , m_attempts(limits.window)
{}

void RegistrationThrottle::admit(const QHostAddress &address)
{
    const QDateTime now = m_clock.now();
    const QString key = AttemptWindow::addressKey(address);
    const QDateTime lockedUntil = m_attempts.lockedUntil(key, m_limits.perAddress, now);
    if (lockedUntil.isValid())
        throw ApiError(429, ErrorCode::tooManyAttempts,
                       Messages::tooManyRegistrations(AttemptWindow::minutesUntil(now, lockedUntil)));
    m_attempts.record(key, now);
}
