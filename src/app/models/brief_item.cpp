#include "models/brief_item.h"

#include "core/shared_text_block.h"
#include "models/json_fields.h"

#include <QJsonArray>

#include <algorithm>
#include <iterator>

namespace {

// Sorted like the keys of a JSON object (see JsonFields).
enum ItemKey {
    AdSuspicion,
    CanTranslate,
    Confidence,
    HasTranslation,
    Id,
    Impact,
    ImpactZh,
    IsImportant,
    IsRead,
    KeyPoints,
    KeyPointsZh,
    PublishedAt,
    SourceLanguage,
    SourceLanguageName,
    Sources,
    Summary,
    SummaryZh,
    Title,
    TitleZh,
    Topics,
    VerificationStatus,
    Weight,
    ItemKeyCount
};
constexpr QLatin1StringView itemKeys[] = {
    QLatin1StringView("ad_suspicion"),
    QLatin1StringView("can_translate"),
    QLatin1StringView("confidence"),
    QLatin1StringView("has_translation"),
    QLatin1StringView("id"),
    QLatin1StringView("impact"),
    QLatin1StringView("impact_zh"),
    QLatin1StringView("is_important"),
    QLatin1StringView("is_read"),
    QLatin1StringView("key_points"),
    QLatin1StringView("key_points_zh"),
    QLatin1StringView("published_at"),
    QLatin1StringView("source_language"),
    QLatin1StringView("source_language_name"),
    QLatin1StringView("sources"),
    QLatin1StringView("summary"),
    QLatin1StringView("summary_zh"),
    QLatin1StringView("title"),
    QLatin1StringView("title_zh"),
    QLatin1StringView("topics"),
    QLatin1StringView("verification_status"),
    QLatin1StringView("weight"),
};
static_assert(std::size(itemKeys) == ItemKeyCount);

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
    const JsonFields fields(json, "BriefItem", itemKeys);
    auto data = std::make_shared<Data>();
    data->id = fields.text(Id);
    data->title = fields.text(Title);
    data->summary = fields.text(Summary);
    data->keyPoints = fields.strings(KeyPoints);
    data->impact = fields.optionalText(Impact);

    // Domains and URLs are filtered separately, so a source missing one of them shifts the
    // pairing of the later ones; the detail dialog pairs them by position all the same.
    // Two keys are found faster by name than by a pass over the object.
    for (const QJsonValueConstRef source : fields.array(Sources)) {
        if (!source.isObject())
            continue;
        const JsonFields sourceFields(source.toObject(), "BriefItem source");
        QString domain = sourceFields.text("domain");
        QString url = sourceFields.text("url");
        if (!domain.isEmpty())
            data->sourceDomains.append(std::move(domain));
        if (!url.isEmpty())
            data->sourceUrls.append(std::move(url));
    }

    data->verificationStatus = fields.text(VerificationStatus, data->verificationStatus);
    data->confidence = fields.number(Confidence, 0);
    data->publishedDate = shortDate(fields.optionalText(PublishedAt));
    data->topics = fields.strings(Topics);
    data->isImportant = fields.boolean(IsImportant, false);
    data->isRead = fields.boolean(IsRead, false);
    data->sourceLanguage = fields.text(SourceLanguage, data->sourceLanguage);
    data->sourceLanguageName = fields.text(SourceLanguageName, data->sourceLanguageName);
    data->hasTranslation = fields.boolean(HasTranslation, false);
    data->titleZh = fields.optionalText(TitleZh);
    data->summaryZh = fields.optionalText(SummaryZh);
    data->keyPointsZh = fields.strings(KeyPointsZh);
    data->impactZh = fields.optionalText(ImpactZh);

    fields.expect(Weight, QJsonValue::String);
    fields.expect(AdSuspicion, QJsonValue::Double);
    fields.expect(CanTranslate, QJsonValue::Bool);

    // A brief holds thousands of items of about twenty texts each: one block per item keeps
    // reading it out of the allocator.
    SharedTextBlock block;
    for (QString *text : {&data->id, &data->title, &data->summary, &data->verificationStatus, &data->publishedDate,
                          &data->sourceLanguage, &data->sourceLanguageName})
        block.add(*text);
    for (std::optional<QString> *text : {&data->impact, &data->titleZh, &data->summaryZh, &data->impactZh})
        block.add(*text);
    for (QStringList *texts :
         {&data->keyPoints, &data->sourceDomains, &data->sourceUrls, &data->topics, &data->keyPointsZh})
        block.add(*texts);
    block.pack();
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

QString BriefItem::shortDate(std::optional<QString> text)
{
    if (!text || text->size() < 10)
        return QString();
    text->truncate(10);
    return std::move(*text);
}

bool operator==(const BriefItem &a, const BriefItem &b)
{
    return a.d == b.d || *a.d == *b.d;
}
