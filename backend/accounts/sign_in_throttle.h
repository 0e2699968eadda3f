#pragma once

#include "accounts/attempt_window.h"
#include "accounts/sign_in_attempt.h"

#include <QHostAddress>
#include <QString>

#include <chrono>
#include <memory>

class ServiceClock;

// Slows down password guessing: too many failed password checks within a window, for one
// account or from one address, and further attempts are refused (HTTP 429) until the oldest of
// those failures has left the window. Sign-ins and the current password of a password change
// count alike: both are guesses at the same password. Refused attempts do not count; a right
// password clears the account's failures (not the address's). A check under way counts as a
// failure until its verdict is in: guesses sent side by side cannot all pass before the first
// of them has failed. Kept in memory: a restart forgets them.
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

    // Throws the 429 ApiError while the account (if given) or the address is locked; else the
    // attempt, which holds its place until recordFailure or recordSuccess (or until it goes).
    // Shared, so that the continuations of a password check can carry it.
    std::shared_ptr<SignInAttempt> admit(const QString &account, const QHostAddress &address,
                                         RefusalMessage message = defaultMessage);
    void recordFailure(SignInAttempt &attempt);
    void recordSuccess(SignInAttempt &attempt);

private:
    static QString defaultMessage(qint64 minutes);
    static QString accountKey(const QString &account);
    QDateTime lockedUntil(const QString &key, int limit, const QDateTime &now);

    const ServiceClock &m_clock;
    Limits m_limits;
    AttemptWindow m_failures;
    std::shared_ptr<SignInAttempt::InFlight> m_inFlight;
};
