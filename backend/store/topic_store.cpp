#include "store/topic_store.h"

#include "service_clock.h"
#include "store/database.h"
#include "store/random_ids.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace {
const QString selectColumns = QStringLiteral(
    "SELECT id, user_id, name, keywords, preset_key, description, enabled, position, created_at "
    "FROM topics ");

Topic readTopic(const QSqlQuery &query)
{
    Topic topic;
    topic.id = query.value(0).toString();
    topic.userId = query.value(1).toString();
    topic.name = query.value(2).toString();
    for (const QJsonValue &keyword : QJsonDocument::fromJson(query.value(3).toByteArray()).array())
        topic.keywords.append(keyword.toString());
    topic.presetKey = query.value(4).toString();
    if (!query.value(5).isNull())
        topic.description = query.value(5).toString();
    topic.enabled = query.value(6).toInt() != 0;
    topic.position = query.value(7).toInt();
    topic.createdAt = query.value(8).toString();
    return topic;
}
} // namespace

TopicStore::TopicStore(Database &database, const ServiceClock &clock)
    : m_database(database)
    , m_clock(clock)
{}

QList<Topic> TopicStore::list(const QString &userId) const
{
    QSqlQuery query = m_database.exec(selectColumns + QStringLiteral("WHERE user_id = ? ORDER BY position, created_at"),
                                      {userId});
    QList<Topic> topics;
    while (query.next())
        topics.append(readTopic(query));
    return topics;
}

std::optional<Topic> TopicStore::find(const QString &userId, const QString &topicId) const
{
    QSqlQuery query = m_database.exec(selectColumns + QStringLiteral("WHERE user_id = ? AND id = ?"),
                                      {userId, topicId});
    if (!query.next())
        return std::nullopt;
    return readTopic(query);
}

int TopicStore::count(const QString &userId) const
{
    QSqlQuery query = m_database.exec(QStringLiteral("SELECT COUNT(*) FROM topics WHERE user_id = ?"), {userId});
    return query.next() ? query.value(0).toInt() : 0;
}

Topic TopicStore::create(Topic topic)
{
    QSqlQuery last = m_database.exec(QStringLiteral("SELECT COALESCE(MAX(position), 0) FROM topics WHERE user_id = ?"),
                                     {topic.userId});
    topic.position = (last.next() ? last.value(0).toInt() : 0) + 1;
    topic.id = RandomIds::id(QStringLiteral("t_"));
    topic.createdAt = ServiceClock::timestamp(m_clock.now());
    const QByteArray keywords
        = QJsonDocument(QJsonArray::fromStringList(topic.keywords)).toJson(QJsonDocument::Compact);
    m_database.exec(QStringLiteral("INSERT INTO topics (id, user_id, name, keywords, preset_key, description, "
                                   "enabled, position, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {topic.id, topic.userId, topic.name, QString::fromUtf8(keywords),
                     topic.presetKey.isEmpty() ? QVariant() : QVariant(topic.presetKey),
                     topic.description ? QVariant(*topic.description) : QVariant(), int(topic.enabled), topic.position,
                     topic.createdAt});
    return topic;
}

void TopicStore::setEnabled(const QString &topicId, bool enabled)
{
    m_database.exec(QStringLiteral("UPDATE topics SET enabled = ? WHERE id = ?"), {int(enabled), topicId});
}

void TopicStore::remove(const QString &topicId)
{
    m_database.exec(QStringLiteral("DELETE FROM topics WHERE id = ?"), {topicId});
}
