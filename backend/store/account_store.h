#pragma once

#include "store/account.h"

#include <optional>

class Database;
class ServiceClock;

// The users table: e-mail, device and legacy shared accounts with their password hash and
// preferences.
class AccountStore final
{
public:
    AccountStore(Database &database, const ServiceClock &clock);

    std::optional<Account> findById(const QString &id) const;
    std::optional<Account> findByEmail(const QString &email) const;
    std::optional<Account> findByDeviceId(const QString &deviceId) const;

    // Stores a new account under a fresh id and gives it back with that id.
    Account create(Account account);
    void setPasswordHash(const QString &id, const QString &passwordHash);
    // Sets the hash only while the stored one is still `expected`: a hash made on a worker must
    // not undo a change that was stored meanwhile. Gives whether it was set.
    bool replacePasswordHash(const QString &id, const QString &expected, const QString &passwordHash);
    void setPreferences(const QString &id, const Preferences &preferences);

private:
    std::optional<Account> findOne(const QString &column, const QString &value) const;

    Database &m_database;
    const ServiceClock &m_clock;
};
