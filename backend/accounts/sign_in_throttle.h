#pragma once

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>

class ServiceClock;

// Slows down password guessing: too many failed sign-ins within a window, for one account or
// from one address, and further attempts are refused (HTTP 429) until the oldest of those
// failures has left the window. Refused attempts do not count; a successful sign-in clears
// the account's failures (not the address's). Kept in memory: a restart forgets them.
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

    SignInThrottle(const ServiceClock &clock, Limits limits);

    // Throws the 429 ApiError while the account (if given) or the address is locked.
    void check(const QString &account, const QHostAddress &address);
    void recordFailure(const QString &account, const QHostAddress &address);
    void recordSuccess(const QString &account);

private:
    static QString accountKey(const QString &account);
    static QString addressKey(const QHostAddress &address);
    // Drops the failures that have left the window; gives what is left of the key's.
    QList<QDateTime> &recent(const QString &key, const QDateTime &now);
    void forgetExpired(const QDateTime &now);

    const ServiceClock &m_clock;
    Limits m_limits;
    QHash<QString, QList<QDateTime>> m_failures; // oldest first
};
