#include "models/history_summary.h"

#include "models/json_fields.h"

#include <QJsonArray>

HistorySummary HistorySummary::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "HistorySummary");
    HistorySummary summary;
    summary.m_startDate = fields.text("start_date");
    summary.m_endDate = fields.text("end_date");
    summary.m_windowDays = fields.integer("window_days", 30);
    summary.m_headline = fields.text("headline");
    summary.m_keyPoints = JsonFields::stringList(fields.array("key_points"));
    summary.m_method = fields.text("method", QStringLiteral("rule-based"));
    for (const QJsonObject &day : fields.objects("days"))
        summary.m_days.append(HistoryDay::fromJson(day));
    fields.expectNumber("active_days");
    fields.expectNumber("item_count");
    fields.expectNumber("important_count");
    return summary;
}

QJsonObject HistorySummary::toJson() const
{
    QJsonArray days;
    for (const HistoryDay &day : m_days)
        days.append(day.toJson());
    return QJsonObject{
        {QLatin1String("start_date"), m_startDate},
        {QLatin1String("end_date"), m_endDate},
        {QLatin1String("window_days"), m_windowDays},
        {QLatin1String("headline"), m_headline},
        {QLatin1String("key_points"), QJsonArray::fromStringList(m_keyPoints)},
        {QLatin1String("method"), m_method},
        {QLatin1String("days"), days},
    };
}

HistorySummary HistorySummary::copyWith(const Changes &changes) const
{
    HistorySummary summary = *this;
    summary.m_startDate = changes.startDate.value_or(m_startDate);
    summary.m_endDate = changes.endDate.value_or(m_endDate);
    summary.m_windowDays = changes.windowDays.value_or(m_windowDays);
    summary.m_headline = changes.headline.value_or(m_headline);
    summary.m_keyPoints = changes.keyPoints.value_or(m_keyPoints);
    summary.m_method = changes.method.value_or(m_method);
    summary.m_days = changes.days.value_or(m_days);
    return summary;
}
