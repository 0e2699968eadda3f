#include "accounts/legacy_account_seeder.h"

#include "content/story_catalog.h"
#include "store/account_store.h"
#include "store/password_hasher.h"
#include "store/topic_store.h"

namespace {
const QStringList legacyPresets = {QStringLiteral("semiconductor"), QStringLiteral("ai")};
}

LegacyAccountSeeder::LegacyAccountSeeder(AccountStore &accounts, TopicStore &topics, const PasswordHasher &hasher,
                                         const StoryCatalog &catalog)
    : m_accounts(accounts)
    , m_topics(topics)
    , m_hasher(hasher)
    , m_catalog(catalog)
{}

void LegacyAccountSeeder::ensure(const QString &email, const QString &password)
{
    if (const std::optional<Account> existing = m_accounts.findByEmail(email)) {
        // The deployment may have rotated the shared password.
        if (!m_hasher.verify(existing->passwordHash, password))
            m_accounts.setPasswordHash(existing->id, m_hasher.hash(password));
        return;
    }
    Account legacy;
    legacy.email = email;
    legacy.passwordHash = m_hasher.hash(password);
    legacy.kind = AccountKind::Legacy;
    legacy.displayName = QStringLiteral("旧版共享设备账号");
    legacy.authProvider = QStringLiteral("device");
    legacy.preferences.pushTime = QStringLiteral("07:30");
    legacy = m_accounts.create(legacy);
    for (const QString &key : legacyPresets) {
        const Preset *preset = m_catalog.presetByKey(key);
        if (!preset)
            continue;
        Topic topic;
        topic.userId = legacy.id;
        topic.name = preset->name;
        topic.keywords = preset->keywords;
        topic.presetKey = preset->key;
        topic.description = preset->description;
        m_topics.create(topic);
    }
}
