#pragma once

#include "store/topic.h"

#include <QList>

#include <optional>

class Database;
class ServiceClock;

// The topics table; topics keep the order in which they were added.
class TopicStore final
{
public:
    TopicStore(Database &database, const ServiceClock &clock);

    QList<Topic> list(const QString &userId) const;
    std::optional<Topic> find(const QString &userId, const QString &topicId) const;
    int count(const QString &userId) const;

    // Stores the topic for topic.userId at the end of that user's list, under a fresh id.
    Topic create(Topic topic);
    void setEnabled(const QString &topicId, bool enabled);
    void remove(const QString &topicId);

private:
    Database &m_database;
    const ServiceClock &m_clock;
};
