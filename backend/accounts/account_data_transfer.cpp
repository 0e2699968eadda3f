#include "accounts/account_data_transfer.h"

#include "store/account_store.h"
#include "store/database.h"
#include "store/topic_store.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {
QString topicIdentity(const Topic &topic)
{
    return topic.isPreset() ? QStringLiteral("preset:") + topic.presetKey
                            : QStringLiteral("custom:") + topic.name.trimmed().toLower();
}

template<typename T>
bool fillIn(std::optional<T> &target, const std::optional<T> &source)
{
    if (target || !source)
        return false;
    target = source;
    return true;
}
} // namespace

AccountDataTransfer::AccountDataTransfer(Database &database, AccountStore &accounts, TopicStore &topics, int maxTopics)
    : m_database(database)
    , m_accounts(accounts)
    , m_topics(topics)
    , m_maxTopics(maxTopics)
{}

AccountDataTransfer::Result AccountDataTransfer::copy(const Account &from, const Account &to)
{
    return transfer(from, to, false);
}

AccountDataTransfer::Result AccountDataTransfer::move(const Account &from, const Account &to)
{
    return transfer(from, to, true);
}

AccountDataTransfer::Result AccountDataTransfer::transfer(const Account &from, const Account &to, bool removeFromSource)
{
    Result result;

    QSet<QString> held;
    for (const Topic &topic : m_topics.list(to.id))
        held.insert(topicIdentity(topic));
    int count = int(held.size());
    for (Topic topic : m_topics.list(from.id)) {
        const QString identity = topicIdentity(topic);
        if (held.contains(identity)) {
            if (removeFromSource)
                m_topics.remove(topic.id); // already there: merged
            continue;
        }
        if (count >= m_maxTopics)
            continue; // no room: it stays where it was
        const QString sourceId = topic.id;
        topic.userId = to.id;
        m_topics.create(topic);
        held.insert(identity);
        ++count;
        ++result.topics;
        if (removeFromSource)
            m_topics.remove(sourceId);
    }

    QSqlQuery before = m_database.exec(QStringLiteral("SELECT COUNT(*) FROM read_marks WHERE user_id = ?"), {to.id});
    const int readBefore = before.next() ? before.value(0).toInt() : 0;
    m_database.exec(QStringLiteral("INSERT OR IGNORE INTO read_marks (user_id, article_id, read_at) "
                                   "SELECT ?, article_id, read_at FROM read_marks WHERE user_id = ?"),
                    {to.id, from.id});
    QSqlQuery after = m_database.exec(QStringLiteral("SELECT COUNT(*) FROM read_marks WHERE user_id = ?"), {to.id});
    result.readMarks = (after.next() ? after.value(0).toInt() : 0) - readBefore;
    if (removeFromSource)
        m_database.exec(QStringLiteral("DELETE FROM read_marks WHERE user_id = ?"), {from.id});

    Preferences merged = to.preferences;
    const Preferences &source = from.preferences;
    bool changed = fillIn(merged.pushTime, source.pushTime);
    changed |= fillIn(merged.timezone, source.timezone);
    changed |= fillIn(merged.ttsVoice, source.ttsVoice);
    changed |= fillIn(merged.ttsSpeed, source.ttsSpeed);
    changed |= fillIn(merged.pushEnabled, source.pushEnabled);
    if (changed)
        m_accounts.setPreferences(to.id, merged);
    result.preferences = changed;
    return result;
}
