#pragma once

#include "accounts/attempt_window.h"

#include <QHostAddress>
#include <QString>

#include <chrono>

class ServiceClock;

// Slows down password guessing: too many failed password checks within a window, for one
// account or from one address, and further attempts are refused (HTTP 429) until the oldest of
// those failures has left the window. Sign-ins and the current password of a password change
// count alike: both are guesses at the same password. Refused attempts do not count; a right
// password clears the account's failures (not the address's). Kept in memory: a restart
// forgets them.
class SignInThrottle final
{
public:
    struct Limits
    {
        int perAccount = 5;
        // Higher: several people may sign in from behind one address.
        int perAddress = 20;
        std::chrono::seconds window = std::chrono::minutes(15);
    };
    // The text of the refusal, given the minutes until the next attempt is allowed.
    using RefusalMessage = QString (*)(qint64 minutes);

    SignInThrottle(const ServiceClock &clock, Limits limits);

    // Throws the 429 ApiError while the account (if given) or the address is locked.
    void check(const QString &account, const QHostAddress &address,
               RefusalMessage message = defaultMessage);
    void recordFailure(const QString &account, const QHostAddress &address);
    void recordSuccess(const QString &account);

private:
    static QString defaultMessage(qint64 minutes);
    static QString accountKey(const QString &account);

    const ServiceClock &m_clock;
    Limits m_limits;
    AttemptWindow m_failures;
};
