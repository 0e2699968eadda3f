#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

class Database;
class ServiceClock;

// Bearer tokens. Only their SHA-256 is stored: the token itself has 256 random bits, so a
// fast hash is enough to make a copy of the database useless for signing in.
class TokenStore final
{
public:
    struct Issued
    {
        QString token;
        QDateTime expiresAt;
    };

    TokenStore(Database &database, const ServiceClock &clock, std::chrono::seconds lifetime);

    Issued issue(const QString &userId);
    // The user of a token that exists and has not expired.
    std::optional<QString> userFor(const QString &token) const;
    void revokeAllExcept(const QString &userId, const QString &keptToken);
    std::chrono::seconds lifetime() const { return m_lifetime; }

private:
    static QString digest(const QString &token);

    Database &m_database;
    const ServiceClock &m_clock;
    std::chrono::seconds m_lifetime;
};
