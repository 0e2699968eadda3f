#pragma once

#include <QString>

class AccountStore;
class PasswordHasher;
class StoryCatalog;
class TopicStore;

// Makes sure the legacy shared device account of the deployment settings exists with the
// configured password (kept only as a hash). A new one gets the subscriptions and preferences
// that installations of the old version had in common, so that the one-time migration has
// something to carry.
class LegacyAccountSeeder final
{
public:
    LegacyAccountSeeder(AccountStore &accounts, TopicStore &topics, const PasswordHasher &hasher,
                        const StoryCatalog &catalog);

    void ensure(const QString &email, const QString &password);

private:
    AccountStore &m_accounts;
    TopicStore &m_topics;
    const PasswordHasher &m_hasher;
    const StoryCatalog &m_catalog;
};
