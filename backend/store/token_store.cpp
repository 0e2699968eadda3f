#include "store/token_store.h"

#include "service_clock.h"
#include "store/database.h"
#include "store/random_ids.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QVariant>

TokenStore::TokenStore(Database &database, const ServiceClock &clock, std::chrono::seconds lifetime)
    : m_database(database)
    , m_clock(clock)
    , m_lifetime(lifetime)
{}

QString TokenStore::digest(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

TokenStore::Issued TokenStore::issue(const QString &userId)
{
    const QDateTime now = m_clock.now();
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    // Expired tokens are swept here rather than on a timer: issuing is rare, reading is not.
    m_database.exec(QStringLiteral("DELETE FROM tokens WHERE expires_at <= ?"), {nowSeconds});
    const QString token = RandomIds::token();
    const QDateTime expiresAt = now.addSecs(m_lifetime.count());
    m_database.exec(QStringLiteral("INSERT INTO tokens (token_hash, user_id, created_at, expires_at) "
                                   "VALUES (?, ?, ?, ?)"),
                    {digest(token), userId, nowSeconds, expiresAt.toSecsSinceEpoch()});
    return Issued{token, expiresAt};
}

std::optional<QString> TokenStore::userFor(const QString &token) const
{
    QSqlQuery query = m_database.exec(
        QStringLiteral("SELECT user_id FROM tokens WHERE token_hash = ? AND expires_at > ?"),
        {digest(token), m_clock.now().toSecsSinceEpoch()});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

void TokenStore::revokeAllExcept(const QString &userId, const QString &keptToken)
{
    m_database.exec(QStringLiteral("DELETE FROM tokens WHERE user_id = ? AND token_hash <> ?"),
                    {userId, digest(keptToken)});
}
