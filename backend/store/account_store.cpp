#include "store/account_store.h"

#include "service_clock.h"
#include "store/database.h"
#include "store/random_ids.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
const QString selectColumns = QStringLiteral(
    "SELECT id, email, password_hash, kind, device_id, display_name, auth_provider, push_time, "
    "timezone, tts_voice, tts_speed, push_enabled FROM users ");

template<typename T>
std::optional<T> nullable(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.value<T>();
}

template<typename T>
QVariant bindable(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

Account readAccount(const QSqlQuery &query)
{
    Account account;
    account.id = query.value(0).toString();
    account.email = query.value(1).toString();
    account.passwordHash = query.value(2).toString();
    account.kind = accountKindFromName(query.value(3).toString());
    account.deviceId = query.value(4).toString();
    account.displayName = query.value(5).toString();
    account.authProvider = query.value(6).toString();
    account.preferences.pushTime = nullable<QString>(query.value(7));
    account.preferences.timezone = nullable<QString>(query.value(8));
    account.preferences.ttsVoice = nullable<QString>(query.value(9));
    account.preferences.ttsSpeed = nullable<double>(query.value(10));
    if (!query.value(11).isNull())
        account.preferences.pushEnabled = query.value(11).toInt() != 0;
    return account;
}
} // namespace

AccountStore::AccountStore(Database &database, const ServiceClock &clock)
    : m_database(database)
    , m_clock(clock)
{}

std::optional<Account> AccountStore::findOne(const QString &column, const QString &value) const
{
    // column is one of three fixed names chosen below, never outside input.
    QSqlQuery query = m_database.exec(selectColumns + QStringLiteral("WHERE ") + column + QStringLiteral(" = ?"),
                                      {value});
    if (!query.next())
        return std::nullopt;
    return readAccount(query);
}

std::optional<Account> AccountStore::findById(const QString &id) const
{
    return findOne(QStringLiteral("id"), id);
}

std::optional<Account> AccountStore::findByEmail(const QString &email) const
{
    return findOne(QStringLiteral("email"), email);
}

std::optional<Account> AccountStore::findByDeviceId(const QString &deviceId) const
{
    return findOne(QStringLiteral("device_id"), deviceId);
}

Account AccountStore::create(Account account)
{
    account.id = RandomIds::id(QStringLiteral("u_"));
    const Preferences &p = account.preferences;
    m_database.exec(QStringLiteral("INSERT INTO users (id, email, password_hash, kind, device_id, display_name, "
                                   "auth_provider, push_time, timezone, tts_voice, tts_speed, push_enabled, "
                                   "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {account.id, account.email, account.passwordHash, accountKindName(account.kind),
                     account.deviceId.isEmpty() ? QVariant() : QVariant(account.deviceId), account.displayName,
                     account.authProvider, bindable(p.pushTime), bindable(p.timezone), bindable(p.ttsVoice),
                     bindable(p.ttsSpeed), p.pushEnabled ? QVariant(int(*p.pushEnabled)) : QVariant(),
                     ServiceClock::timestamp(m_clock.now())});
    return account;
}

void AccountStore::setPasswordHash(const QString &id, const QString &passwordHash)
{
    m_database.exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"), {passwordHash, id});
}

bool AccountStore::replacePasswordHash(const QString &id, const QString &expected, const QString &passwordHash)
{
    return m_database
               .exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ? AND "
                                    "password_hash = ?"),
                     {passwordHash, id, expected})
               .numRowsAffected()
           == 1;
}

void AccountStore::setPreferences(const QString &id, const Preferences &p)
{
    m_database.exec(QStringLiteral("UPDATE users SET push_time = ?, timezone = ?, tts_voice = ?, "
                                   "tts_speed = ?, push_enabled = ? WHERE id = ?"),
                    {bindable(p.pushTime), bindable(p.timezone), bindable(p.ttsVoice), bindable(p.ttsSpeed),
                     p.pushEnabled ? QVariant(int(*p.pushEnabled)) : QVariant(), id});
}
