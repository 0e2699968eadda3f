#include "models/history_top_item.h"

#include "models/json_fields.h"

HistoryTopItem HistoryTopItem::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "HistoryTopItem");
    HistoryTopItem item;
    item.m_title = fields.text("title");
    item.m_isImportant = fields.boolean("is_important", false);
    fields.expectText("id");
    fields.expectText("weight");
    fields.expectText("verification_status");
    fields.expectNumber("confidence");
    return item;
}

QJsonObject HistoryTopItem::toJson() const
{
    return QJsonObject{
        {QLatin1String("title"), m_title},
        {QLatin1String("is_important"), m_isImportant},
    };
}

HistoryTopItem HistoryTopItem::copyWith(const Changes &changes) const
{
    HistoryTopItem item = *this;
    item.m_title = changes.title.value_or(m_title);
    item.m_isImportant = changes.isImportant.value_or(m_isImportant);
    return item;
}
