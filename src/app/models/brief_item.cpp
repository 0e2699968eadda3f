#include "models/brief_item.h"

#include "models/json_fields.h"

#include <QJsonArray>

#include <algorithm>

namespace {

template<typename T>
void apply(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

void putOptional(QJsonObject &json, const char *key, const std::optional<QString> &text)
{
    if (text)
        json.insert(QLatin1String(key), *text);
}

bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

BriefItem::BriefItem()
{
    static const auto defaults = std::make_shared<const Data>();
    d = defaults;
}

BriefItem BriefItem::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "BriefItem");
    auto data = std::make_shared<Data>();
    data->id = fields.text("id");
    data->title = fields.text("title");
    data->summary = fields.text("summary");
    data->keyPoints = fields.strings("key_points");
    data->impact = fields.optionalText("impact");

    // Domains and URLs are filtered separately, so a source missing one of them shifts the
    // pairing of the later ones; the detail dialog pairs them by position all the same.
    for (const QJsonObject &source : fields.objects("sources")) {
        const JsonFields sourceFields(source, "BriefItem source");
        const QString domain = sourceFields.text("domain");
        const QString url = sourceFields.text("url");
        if (!domain.isEmpty())
            data->sourceDomains.append(domain);
        if (!url.isEmpty())
            data->sourceUrls.append(url);
    }

    data->verificationStatus = fields.text("verification_status", QStringLiteral("pending"));
    data->confidence = fields.number("confidence", 0);
    data->publishedDate = shortDate(fields.optionalText("published_at"));
    data->topics = fields.strings("topics");
    data->isImportant = fields.boolean("is_important", false);
    data->isRead = fields.boolean("is_read", false);
    data->sourceLanguage = fields.text("source_language", QStringLiteral("zh"));
    data->sourceLanguageName = fields.text("source_language_name", QStringLiteral("中文"));
    data->hasTranslation = fields.boolean("has_translation", false);
    data->titleZh = fields.optionalText("title_zh");
    data->summaryZh = fields.optionalText("summary_zh");
    data->keyPointsZh = fields.strings("key_points_zh");
    data->impactZh = fields.optionalText("impact_zh");

    fields.expectText("weight");
    fields.expectNumber("ad_suspicion");
    fields.expectBoolean("can_translate");
    return BriefItem(std::move(data));
}

QJsonObject BriefItem::toJson() const
{
    // Sources go out paired by position, which reads back into the same two lists.
    QJsonArray sources;
    const qsizetype sourceCount = std::max(d->sourceDomains.size(), d->sourceUrls.size());
    for (qsizetype i = 0; i < sourceCount; ++i) {
        QJsonObject source;
        if (i < d->sourceDomains.size())
            source.insert(QLatin1String("domain"), d->sourceDomains.at(i));
        if (i < d->sourceUrls.size())
            source.insert(QLatin1String("url"), d->sourceUrls.at(i));
        sources.append(source);
    }

    QJsonObject json{
        {QLatin1String("id"), d->id},
        {QLatin1String("title"), d->title},
        {QLatin1String("summary"), d->summary},
        {QLatin1String("key_points"), QJsonArray::fromStringList(d->keyPoints)},
        {QLatin1String("sources"), sources},
        {QLatin1String("verification_status"), d->verificationStatus},
        {QLatin1String("confidence"), d->confidence},
        {QLatin1String("published_at"), d->publishedDate},
        {QLatin1String("topics"), QJsonArray::fromStringList(d->topics)},
        {QLatin1String("is_important"), d->isImportant},
        {QLatin1String("is_read"), d->isRead},
        {QLatin1String("source_language"), d->sourceLanguage},
        {QLatin1String("source_language_name"), d->sourceLanguageName},
        {QLatin1String("has_translation"), d->hasTranslation},
        {QLatin1String("key_points_zh"), QJsonArray::fromStringList(d->keyPointsZh)},
    };
    putOptional(json, "impact", d->impact);
    putOptional(json, "title_zh", d->titleZh);
    putOptional(json, "summary_zh", d->summaryZh);
    putOptional(json, "impact_zh", d->impactZh);
    return json;
}

BriefItem BriefItem::copyWith(const Changes &changes) const
{
    auto data = std::make_shared<Data>(*d);
    apply(data->id, changes.id);
    apply(data->title, changes.title);
    apply(data->summary, changes.summary);
    apply(data->keyPoints, changes.keyPoints);
    if (changes.impact)
        data->impact = changes.impact;
    apply(data->sourceDomains, changes.sourceDomains);
    apply(data->sourceUrls, changes.sourceUrls);
    apply(data->verificationStatus, changes.verificationStatus);
    apply(data->confidence, changes.confidence);
    apply(data->publishedDate, changes.publishedDate);
    apply(data->topics, changes.topics);
    apply(data->isImportant, changes.isImportant);
    apply(data->isRead, changes.isRead);
    apply(data->sourceLanguage, changes.sourceLanguage);
    apply(data->sourceLanguageName, changes.sourceLanguageName);
    apply(data->hasTranslation, changes.hasTranslation);
    if (changes.titleZh)
        data->titleZh = changes.titleZh;
    if (changes.summaryZh)
        data->summaryZh = changes.summaryZh;
    apply(data->keyPointsZh, changes.keyPointsZh);
    if (changes.impactZh)
        data->impactZh = changes.impactZh;
    return BriefItem(std::move(data));
}

bool BriefItem::isForeign() const
{
    return d->sourceLanguage != QLatin1String("zh");
}

const QString &BriefItem::displayTitle() const
{
    return nonEmpty(d->titleZh) ? *d->titleZh : d->title;
}

const QString &BriefItem::displaySummary() const
{
    return nonEmpty(d->summaryZh) ? *d->summaryZh : d->summary;
}

const QStringList &BriefItem::displayKeyPoints() const
{
    return d->keyPointsZh.isEmpty() ? d->keyPoints : d->keyPointsZh;
}

QString BriefItem::displayImpact() const
{
    if (nonEmpty(d->impactZh))
        return *d->impactZh;
    return d->impact.value_or(QString());
}

QStringList BriefItem::stringList(const QJsonValue &value)
{
    return JsonFields::stringList(value);
}

QString BriefItem::shortDate(const std::optional<QString> &text)
{
    if (!text || text->size() < 10)
        return QString();
    return text->left(10);
}

bool operator==(const BriefItem &a, const BriefItem &b)
{
    return a.d == b.d || *a.d == *b.d;
}
