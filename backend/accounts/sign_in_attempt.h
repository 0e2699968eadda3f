#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// A password check the sign-in throttle let through whose verdict is not in yet. Until it is,
// it holds a place under each of its keys (the account, the address), so that checks running
// side by side count toward the limits before the first of them fails. The place is given back
// by end(), or when the attempt goes without a verdict (say, its request failed otherwise).
class SignInAttempt final
{
public:
    // Checks under way per key; shared with the throttle, which may go first.
    using InFlight = QHash<QString, int>;

    SignInAttempt(std::shared_ptr<InFlight> inFlight, QString accountKey, QString addressKey);
    ~SignInAttempt();
    SignInAttempt(const SignInAttempt &) = delete;
    SignInAttempt &operator=(const SignInAttempt &) = delete;

    // Empty when the check is held to the address only.
    const QString &accountKey() const { return m_accountKey; }
    const QString &addressKey() const { return m_addressKey; }
    // Gives the places back; once only, later calls do nothing.
    void end();

private:
    void release(const QString &key);

    std::shared_ptr<InFlight> m_inFlight;
    QString m_accountKey;
    QString m_addressKey;
    bool m_ended = false;
};
