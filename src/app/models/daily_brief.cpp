#include "models/daily_brief.h"

#include "core/parallel_conversion.h"
#include "models/json_fields.h"

#include <QJsonArray>

#include <iterator>

namespace {

enum BriefKey { BriefDate, Sections, Stats, Personalized, Disclaimer, BriefKeyCount };
constexpr QLatin1StringView briefKeys[] = {
    QLatin1StringView("brief_date"),   QLatin1StringView("sections"),   QLatin1StringView("stats"),
    QLatin1StringView("personalized"), QLatin1StringView("disclaimer"),
};
static_assert(std::size(briefKeys) == BriefKeyCount);

enum SectionKey { Items, SectionKeyCount };
constexpr QLatin1StringView sectionKeys[] = {QLatin1StringView("items")};
static_assert(std::size(sectionKeys) == SectionKeyCount);

enum StatsKey { ItemCount, VerifiedCount, SourceCount, StatsKeyCount };
constexpr QLatin1StringView statsKeys[] = {
    QLatin1StringView("item_count"),
    QLatin1StringView("verified_count"),
    QLatin1StringView("source_count"),
};
static_assert(std::size(statsKeys) == StatsKeyCount);

} // namespace

DailyBrief DailyBrief::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "DailyBrief", briefKeys);
    DailyBrief brief;
    brief.m_briefDate = fields.text(BriefDate);

    // Section boundaries are not kept: every screen shows one flat list.
    QList<QJsonObject> itemObjects;
    for (const QJsonObject &section : fields.objects(Sections)) {
        const QJsonArray items = JsonFields(section, "DailyBrief section", sectionKeys).array(Items);
        itemObjects.reserve(itemObjects.size() + items.size());
        for (const QJsonValueConstRef item : items) {
            if (item.isObject())
                itemObjects.append(item.toObject());
        }
    }
    // Items are independent of each other, so a long brief is read on several cores.
    brief.m_items = ParallelConversion::map<BriefItem>(itemObjects, &BriefItem::fromJson);

    const JsonFields stats(fields.object(Stats), "DailyBrief stats", statsKeys);
    brief.m_itemCount = stats.integer(ItemCount, brief.m_items.size());
    brief.m_verifiedCount = stats.integer(VerifiedCount, 0);
    stats.expect(SourceCount, QJsonValue::Double);

    brief.m_personalized = fields.boolean(Personalized, false);
    brief.m_disclaimer = fields.text(Disclaimer);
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
         QJsonObject{{QLatin1String("item_count"), m_itemCount}, {QLatin1String("verified_count"), m_verifiedCount}}},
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
