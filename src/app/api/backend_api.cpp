#include "api/backend_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/query_encoding.h"
#include "core/file_auth_session_store.h"
#include "core/file_device_identity_store.h"
#include "startup_mark.h"

#include <QJsonArray>

BackendApi::BackendApi(ApiClient &client, DeviceAccountSettings accounts, QString dataDirectory,
                       OfflineBriefs::Clock clock)
    : m_client(client)
    , m_account(client, std::move(accounts), std::make_unique<FileAuthSessionStore>(dataDirectory),
                std::make_unique<FileDeviceIdentityStore>(dataDirectory))
    , m_offline(dataDirectory, std::move(clock))
{}

AccountKey BackendApi::accountKey() const
{
    if (const std::optional<AuthSession> &session = m_account.session())
        return AccountKey::forEmailAccount(session->userId(), session->email());
    return AccountKey::forDevice(m_account.deviceId());
}

QCoro::Task<void> BackendApi::logout()
{
    // Only an e-mail account signs out; the device account stays on the computer.
    const AccountKey signedOut = m_account.session() ? accountKey() : AccountKey();
    co_await m_account.logout();
    if (!signedOut.isEmpty())
        m_offline.forget(signedOut);
}

QString BackendApi::origin() const
{
    return m_client.origin();
}

QCoro::Task<UserSettings> BackendApi::fetchSettings(bool notifyUnauthorized)
{
    const std::optional<QString> token = m_client.token();
    const QJsonObject answer = co_await m_client.request(
        QStringLiteral("GET"), QStringLiteral("/auth/me"),
        notifyUnauthorized ? RequestOptions() : RequestOptions().withoutUnauthorizedNotice());
    UserSettings settings = UserSettings::fromJson(answer);
    remember(token, settings);
    co_return settings;
}

QCoro::Task<UserSettings> BackendApi::saveSettings(PreferenceChanges changes)
{
    OrderedJsonObject body;
    if (changes.pushTime)
        body.insert(QStringLiteral("push_time"), *changes.pushTime);
    if (changes.timezone)
        body.insert(QStringLiteral("timezone"), *changes.timezone);
    if (changes.ttsVoice)
        body.insert(QStringLiteral("tts_voice"), *changes.ttsVoice);
    if (changes.ttsSpeed)
        body.insert(QStringLiteral("tts_speed"), *changes.ttsSpeed);
    const std::optional<QString> token = m_client.token();
    const QJsonObject answer = co_await m_client.request(QStringLiteral("PUT"), QStringLiteral("/auth/me/settings"),
                                                         RequestOptions().withBody(body));
    UserSettings settings = UserSettings::fromJson(answer);
    remember(token, settings);
    co_return settings;
}

void BackendApi::remember(const std::optional<QString> &token, const UserSettings &settings)
{
    // An answer that arrives after the account changed is the old account's.
    if (token == m_client.token())
        m_known = Known{token, settings};
}

std::optional<UserSettings> BackendApi::knownSettings() const
{
    if (!m_known || m_known->token != m_client.token())
        return std::nullopt;
    return m_known->settings;
}

QCoro::Task<DailyBrief> BackendApi::fetchBrief(QString date)
{
    const QString path = date.isEmpty() ? QStringLiteral("/daily-brief")
                                        : QStringLiteral("/daily-brief?date=") + QueryEncoding::component(date);
    QJsonObject data = co_await m_client.request(QStringLiteral("GET"), path);
    // Thousands of items take longer to read (and their JSON to free) than a frame lasts: the
    // reading owns the only reference, so both happen on the pool's thread. It is the client's
    // work: it ends with the client.
    QCoro::Task<DailyBrief> reading = m_client.inBackground(
        [data = std::move(data)] { return DailyBrief::fromJson(data); });
    DailyBrief brief = co_await std::move(reading);
    TIDEWELL_STARTUP_MARK("brief read");
    co_return brief;
}

QCoro::Task<void> BackendApi::setRead(QString itemId)
{
    const QString path = QStringLiteral("/articles/") + QueryEncoding::pathSegment(itemId)
                         + QStringLiteral("/read?read=true");
    co_await m_client.request(QStringLiteral("PUT"), path);
}

QCoro::Task<HistorySummary> BackendApi::fetchHistory()
{
    const QJsonObject data = co_await m_client.request(QStringLiteral("GET"),
                                                       QStringLiteral("/daily-brief/history?days=30"));
    co_return HistorySummary::fromJson(data);
}

QCoro::Task<SearchResult> BackendApi::search(QString query, qint64 offset)
{
    const QString path = QStringLiteral("/search?q=") + QueryEncoding::component(query)
                         + QStringLiteral("&limit=%1&offset=%2").arg(kSearchPageSize).arg(offset);
    const QJsonObject data = co_await m_client.request(QStringLiteral("GET"), path);
    co_return SearchResult::fromJson(data, offset);
}

QCoro::Task<QList<TopicItem>> BackendApi::fetchTopics()
{
    const QList<QJsonObject> objects = co_await m_client.requestList(QStringLiteral("GET"), QStringLiteral("/topics"));
    QList<TopicItem> topics;
    topics.reserve(objects.size());
    for (const QJsonObject &object : objects)
        topics.append(TopicItem::fromJson(object));
    co_return topics;
}

QCoro::Task<PresetBundle> BackendApi::fetchPresets()
{
    const QJsonObject data = co_await m_client.request(QStringLiteral("GET"), QStringLiteral("/topics/presets"));
    co_return PresetBundle::fromJson(data);
}

QCoro::Task<TopicItem> BackendApi::createPresetTopic(QString presetKey)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("preset_key"), presetKey);
    const QJsonObject data = co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/topics"),
                                                       RequestOptions().withBody(body));
    co_return TopicItem::fromJson(data);
}

QCoro::Task<TopicItem> BackendApi::createCustomTopic(QString name, QStringList keywords)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("name"), name).insert(QStringLiteral("keywords"), QJsonArray::fromStringList(keywords));
    const QJsonObject data = co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/topics"),
                                                       RequestOptions().withBody(body));
    co_return TopicItem::fromJson(data);
}

QCoro::Task<TopicItem> BackendApi::updateTopic(QString topicId, bool enabled)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("enabled"), enabled);
    const QJsonObject data = co_await m_client.request(QStringLiteral("PATCH"),
                                                       QStringLiteral("/topics/") + QueryEncoding::pathSegment(topicId),
                                                       RequestOptions().withBody(body));
    co_return TopicItem::fromJson(data);
}

QCoro::Task<void> BackendApi::deleteTopic(QString topicId)
{
    try {
        co_await m_client.request(QStringLiteral("DELETE"),
                                  QStringLiteral("/topics/") + QueryEncoding::pathSegment(topicId));
    } catch (const ApiException &error) {
        // Gone already: Qt sends a DELETE again when the connection closes before the answer,
        // and the first one may have done it.
        if (error.status() != 404)
            throw;
    }
}
