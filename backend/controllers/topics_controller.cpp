#include "controllers/topics_controller.h"

#include "accounts/request_authenticator.h"
#include "content/story_catalog.h"
#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/error_codes.h"
#include "server/field_reader.h"
#include "server/router.h"
#include "store/database.h"
#include "store/sql_transaction.h"
#include "store/topic_store.h"

#include <QJsonArray>

namespace {
constexpr int maxNameLength = 20;
constexpr int maxKeywords = 20;
constexpr int maxKeywordLength = 20;
} // namespace

TopicsController::TopicsController(Database &database, TopicStore &topics, const StoryCatalog &catalog,
                                   const RequestAuthenticator &authenticator, int maxTopics)
    : m_database(database)
    , m_topics(topics)
    , m_catalog(catalog)
    , m_authenticator(authenticator)
    , m_maxTopics(maxTopics)
{}

void TopicsController::registerRoutes(Router &router)
{
    const QString base = QStringLiteral("/api/v1/topics");
    router.add(QStringLiteral("GET"), base, [this](const ApiRequest &r) { return list(r); });
    router.add(QStringLiteral("GET"), base + QStringLiteral("/presets"),
               [this](const ApiRequest &r) { return presets(r); });
    router.add(QStringLiteral("POST"), base, [this](const ApiRequest &r) { return create(r); });
    router.add(QStringLiteral("PATCH"), base + QStringLiteral("/{id}"),
               [this](const ApiRequest &r) { return update(r); });
    router.add(QStringLiteral("DELETE"), base + QStringLiteral("/{id}"),
               [this](const ApiRequest &r) { return remove(r); });
}

ApiResponse TopicsController::list(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    QJsonArray topics;
    for (const Topic &topic : m_topics.list(account.id))
        topics.append(topic.toJson());
    return ApiResponse::envelope(topics);
}

ApiResponse TopicsController::presets(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    QJsonArray presets;
    for (const Preset &preset : m_catalog.presets())
        presets.append(preset.toJson());
    QJsonArray subscribed;
    for (const Topic &topic : m_topics.list(account.id))
        if (topic.isPreset())
            subscribed.append(topic.presetKey);
    return ApiResponse::envelope(QJsonObject{{QStringLiteral("presets"), presets},
                                             {QStringLiteral("subscribed_keys"), subscribed},
                                             {QStringLiteral("max_topics"), m_maxTopics}});
}

ApiResponse TopicsController::create(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    FieldReader reader(request.jsonObject());
    Topic topic;
    topic.userId = account.id;

    if (reader.has(QStringLiteral("preset_key"))) {
        const QString key = reader.requiredString(QStringLiteral("preset_key"));
        reader.throwIfInvalid();
        const Preset *preset = m_catalog.presetByKey(key);
        if (!preset)
            throw ApiError::invalidField(QStringLiteral("preset_key"), Messages::presetUnknown);
        topic.name = preset->name;
        topic.keywords = preset->keywords;
        topic.presetKey = preset->key;
        topic.description = preset->description;
    } else {
        const std::optional<QString> name = reader.optionalString(QStringLiteral("name"));
        topic.name = name.value_or(QString()).trimmed();
        if (!reader.hasError(QStringLiteral("name"))) {
            if (topic.name.isEmpty())
                reader.addError(QStringLiteral("name"), Messages::topicNameEmpty);
            else if (topic.name.size() > maxNameLength)
                reader.addError(QStringLiteral("name"), Messages::topicNameTooLong);
        }
        const QStringList keywords = reader.optionalStringArray(QStringLiteral("keywords")).value_or(QStringList());
        for (const QString &keyword : keywords) {
            const QString trimmed = keyword.trimmed();
            if (trimmed.isEmpty())
                reader.addError(QStringLiteral("keywords"), Messages::keywordEmpty);
            else if (trimmed.size() > maxKeywordLength)
                reader.addError(QStringLiteral("keywords"), Messages::keywordTooLong);
            topic.keywords.append(trimmed);
        }
        if (keywords.size() > maxKeywords)
            reader.addError(QStringLiteral("keywords"), Messages::tooManyKeywords);
        reader.throwIfInvalid();
    }

    SqlTransaction transaction(m_database);
    const QList<Topic> existing = m_topics.list(account.id);
    for (const Topic &other : existing) {
        if (topic.isPreset() && other.presetKey == topic.presetKey)
            throw ApiError::conflict(Messages::presetAlreadySubscribed(topic.name));
        if (!topic.isPreset() && !other.isPreset() && other.name.compare(topic.name, Qt::CaseInsensitive) == 0)
            throw ApiError::conflict(Messages::topicNameTaken,
                                     {FieldError{QStringLiteral("name"), Messages::topicNameTaken}});
    }
    if (existing.size() >= m_maxTopics)
        throw ApiError(409, ErrorCode::topicLimit, Messages::topicLimitReached(m_maxTopics));
    const Topic created = m_topics.create(topic);
    transaction.commit();
    return ApiResponse::envelope(created.toJson(), 201);
}

ApiResponse TopicsController::update(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    FieldReader reader(request.jsonObject());
    const bool enabled = reader.requiredBool(QStringLiteral("enabled"));
    reader.throwIfInvalid();
    const std::optional<Topic> topic = m_topics.find(account.id, request.pathArgs.at(0));
    if (!topic)
        throw ApiError::notFound(Messages::topicNotFound);
    m_topics.setEnabled(topic->id, enabled);
    return ApiResponse::envelope(m_topics.find(account.id, topic->id)->toJson());
}

ApiResponse TopicsController::remove(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    const QString id = request.pathArgs.at(0);
    // Idempotent: a topic this account does not have (deleted already, by a request sent again
    // after a dropped connection) is as deleted as it gets. Other accounts' topics are untouched.
    if (const std::optional<Topic> topic = m_topics.find(account.id, id))
        m_topics.remove(topic->id);
    return ApiResponse::envelope(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
}
