#include "models/history_day.h"

#include "models/json_fields.h"

#include <QJsonArray>

HistoryDay HistoryDay::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "HistoryDay");
    HistoryDay day;
    day.m_date = fields.text("date");
    day.m_itemCount = fields.integer("item_count", 0);
    day.m_importantCount = fields.integer("important_count", 0);
    for (const QJsonObject &item : fields.objects("top_items"))
        day.m_topItems.append(HistoryTopItem::fromJson(item));
    return day;
}

QJsonObject HistoryDay::toJson() const
{
    QJsonArray topItems;
    for (const HistoryTopItem &item : m_topItems)
        topItems.append(item.toJson());
    return QJsonObject{
        {QLatin1String("date"), m_date},
        {QLatin1String("item_count"), m_itemCount},
        {QLatin1String("important_count"), m_importantCount},
        {QLatin1String("top_items"), topItems},
    };
}

HistoryDay HistoryDay::copyWith(const Changes &changes) const
{
    HistoryDay day = *this;
    day.m_date = changes.date.value_or(m_date);
    day.m_itemCount = changes.itemCount.value_or(m_itemCount);
    day.m_importantCount = changes.importantCount.value_or(m_importantCount);
    day.m_topItems = changes.topItems.value_or(m_topItems);
    return day;
}
