#pragma once

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>

// The moments of attempts per key (an account, a client address) within a sliding window, in
// memory. The throttles count with it.
class AttemptWindow final
{
public:
    explicit AttemptWindow(std::chrono::seconds length);

    void record(const QString &key, const QDateTime &now);
    void forget(const QString &key);
    // When the key has `limit` attempts in the window, counting `unrecorded` more that are
    // taken to happen now: the moment the oldest of those leaves it. Invalid while the key is
    // below the limit.
    QDateTime lockedUntil(const QString &key, int limit, const QDateTime &now, int unrecorded = 0);

    // The key of a client address: 127.0.0.1 and ::ffff:127.0.0.1 are one address.
    static QString addressKey(const QHostAddress &address);
    // Whole minutes from now until then, at least one: what a refusal tells the client.
    static qint64 minutesUntil(const QDateTime &now, const QDateTime &then);

private:
    // Drops the moments that have left the window; gives what is left of the key's.
    QList<QDateTime> &recent(const QString &key, const QDateTime &now);
    void forgetExpired(const QDateTime &now);

    std::chrono::seconds m_length;
    QHash<QString, QList<QDateTime>> m_moments; // oldest first
};
