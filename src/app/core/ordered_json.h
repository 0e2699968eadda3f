#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// A JSON object that keeps its keys in insertion order; QJsonObject sorts them. Used where a
// file's keys are written in a fixed order.
class OrderedJsonObject final
{
public:
    OrderedJsonObject &insert(const QString &key, const QJsonValue &value);

    // Compact UTF-8 text without white space, keys in insertion order.
    QByteArray toCompactJson() const;

    const QList<std::pair<QString, QJsonValue>> &entries() const { return m_entries; }

private:
    QList<std::pair<QString, QJsonValue>> m_entries;
};
