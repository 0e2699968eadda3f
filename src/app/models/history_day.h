#pragma once

#include "models/history_top_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One day of the history: its counts and top items. Immutable.
class HistoryDay final
{
public:
    struct Changes
    {
        std::optional<QString> date = {};
        std::optional<qint64> itemCount = {};
        std::optional<qint64> importantCount = {};
        std::optional<QList<HistoryTopItem>> topItems = {};
    };

    HistoryDay() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type.
    static HistoryDay fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    HistoryDay copyWith(const Changes &changes) const;

    // Opaque backend text, passed back unchanged to load that day's brief.
    const QString &date() const { return m_date; }
    qint64 itemCount() const { return m_itemCount; }
    qint64 importantCount() const { return m_importantCount; }
    const QList<HistoryTopItem> &topItems() const { return m_topItems; }

    bool operator==(const HistoryDay &) const = default;

private:
    QString m_date;
    qint64 m_itemCount = 0;
    qint64 m_importantCount = 0;
    QList<HistoryTopItem> m_topItems;
};
