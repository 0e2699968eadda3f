#pragma once

#include "models/brief_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One day's brief: the items of all sections as one flat list, plus the header counts.
// Immutable.
class DailyBrief final
{
public:
    // Fields to replace in copyWith; unset members keep the current value.
    struct Changes
    {
        std::optional<QString> briefDate = {};
        std::optional<QList<BriefItem>> items = {};
        std::optional<qint64> itemCount = {};
        std::optional<qint64> verifiedCount = {};
        std::optional<bool> personalized = {};
        std::optional<QString> disclaimer = {};
    };

    // A brief with every default (as read from an empty object).
    DailyBrief() = default;

    // Throws FormatException when a key (of the brief or of any item) holds a value of the
    // wrong JSON type.
    static DailyBrief fromJson(const QJsonObject &json);
    // Writes the items as one section.
    QJsonObject toJson() const;
    DailyBrief copyWith(const Changes &changes) const;

    const QString &briefDate() const { return m_briefDate; }
    const QList<BriefItem> &items() const { return m_items; }
    // The backend's count, which may differ from the number of items.
    qint64 itemCount() const { return m_itemCount; }
    qint64 verifiedCount() const { return m_verifiedCount; }
    bool personalized() const { return m_personalized; }
    const QString &disclaimer() const { return m_disclaimer; }

    // True when there are no items, whatever the item count says.
    bool isEmpty() const { return m_items.isEmpty(); }

    bool operator==(const DailyBrief &) const = default;

private:
    // The local store's binary form builds briefs field by field, as fromJson does.
    friend class BriefCodecAccess;

    QString m_briefDate;
    QList<BriefItem> m_items;
    qint64 m_itemCount = 0;
    qint64 m_verifiedCount = 0;
    bool m_personalized = false;
    QString m_disclaimer;
};
