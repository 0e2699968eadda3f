#include "models/daily_brief.h"

#include "models/json_fields.h"

#include <QJsonArray>

DailyBrief DailyBrief::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "DailyBrief");
    DailyBrief brief;
    brief.m_briefDate = fields.text("brief_date");

    // Section boundaries are not kept: every screen shows one flat list.
    for (const QJsonObject &section : fields.objects("sections")) {
        const QJsonArray items = JsonFields(section, "DailyBrief section").array("items");
        brief.m_items.reserve(brief.m_items.size() + items.size());
        for (const QJsonValue &item : items) {
            if (item.isObject())
                brief.m_items.append(BriefItem::fromJson(item.toObject()));
        }
    }

    const JsonFields stats(fields.object("stats"), "DailyBrief stats");
    brief.m_itemCount = stats.integer("item_count", brief.m_items.size());
    brief.m_verifiedCount = stats.integer("verified_count", 0);
    stats.expectNumber("source_count");

    brief.m_personalized = fields.boolean("personalized", false);
    brief.m_disclaimer = fields.text("disclaimer");
    return brief;
}

QJsonObject DailyBrief::toJson() const
{
    QJsonArray items;
    for (const BriefItem &item : m_items)
        items.append(item.toJson());
    return QJsonObject{
        {QLatin1String("brief_date"), m_briefDate},
        {QLatin1String("sections"), QJsonArray{QJsonObject{{QLatin1String("items"), items}}}},
        {QLatin1String("stats"),
         QJsonObject{{QLatin1String("item_count"), m_itemCount},
                     {QLatin1String("verified_count"), m_verifiedCount}}},
        {QLatin1String("personalized"), m_personalized},
        {QLatin1String("disclaimer"), m_disclaimer},
    };
}

DailyBrief DailyBrief::copyWith(const Changes &changes) const
{
    DailyBrief brief = *this;
    brief.m_briefDate = changes.briefDate.value_or(m_briefDate);
    brief.m_items = changes.items.value_or(m_items);
    brief.m_itemCount = changes.itemCount.value_or(m_itemCount);
    brief.m_verifiedCount = changes.verifiedCount.value_or(m_verifiedCount);
    brief.m_personalized = changes.personalized.value_or(m_personalized);
    brief.m_disclaimer = changes.disclaimer.value_or(m_disclaimer);
    return brief;
}
