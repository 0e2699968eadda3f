#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// A JSON object that keeps its keys in the order they were added (QJsonObject sorts them),
// for request bodies whose key order is part of the contract.
class JsonBody
{
public:
    JsonBody() = default;
    JsonBody(std::initializer_list<std::pair<QString, QJsonValue>> members) : m_members(members) {}

    JsonBody &insert(const QString &key, const QJsonValue &value);
    bool isEmpty() const { return m_members.isEmpty(); }
    const QList<std::pair<QString, QJsonValue>> &members() const { return m_members; }

    // Compact JSON text without white space, as UTF-8.
    QByteArray toCompactJson() const;

private:
    QList<std::pair<QString, QJsonValue>> m_members;
};
