#include "api/backend_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/network_exception.h"
#include "api/query_encoding.h"
#include "api/unknown_outcome_exception.h"
#include "core/background_work.h"
#include "startup_mark.h"

#include <QJsonArray>

namespace {

const QString kDesktopDisplayName = QStringLiteral("桌面用户");
const QString kLoginPath = QStringLiteral("/auth/login");
const QString kRegisterPath = QStringLiteral("/auth/register");
const QString kPasswordMayHaveChanged =
    QStringLiteral("连接在请求发出后中断，密码可能已经修改成功；下次登录请使用新密码");

// The token of a sign-in answer; an answer without one is a failed sign-in.
QString requireToken(const Session &session)
{
    if (session.accessToken.isEmpty())
        throw ApiException(QStringLiteral("登录失败：服务端未返回令牌"), 0, 401);
    return session.accessToken;
}

} // namespace

BackendApi::BackendApi(ApiClient &client, DeviceAccountSettings accounts, QString dataDirectory)
    : m_client(client), m_accounts(std::move(accounts)), m_dataDirectory(std::move(dataDirectory))
{
}

QString BackendApi::origin() const
{
    return m_client.origin();
}

FileAuthSessionStore BackendApi::sessionStore() const
{
    return FileAuthSessionStore(m_dataDirectory);
}

FileDeviceIdentityStore BackendApi::identityStore() const
{
    return FileDeviceIdentityStore(m_dataDirectory);
}

QCoro::Task<std::optional<QString>> BackendApi::ensureSession()
{
    if (m_client.hasToken())
        co_return std::nullopt;

    std::optional<DeviceIdentity> identity;
    std::optional<QString> saveError;
    try {
        identity = co_await identityStore().loadOrCreate();
    } catch (const std::exception &error) {
        saveError = QStringLiteral("无法保存设备身份，请检查磁盘权限：") + errorTextForm(error);
    }
    if (saveError)
        co_return saveError;

    if (identity->migrationPending()) {
        if (std::optional<QString> message = co_await tryMigrateLegacy(*identity))
            co_return message;
        if (m_client.hasToken())
            co_return std::nullopt;
    }

    try {
        const Session session = co_await deviceLogin(identity->deviceId(), identity->deviceSecret());
        const QString token = requireToken(session);
        // An e-mail sign-in that ended meanwhile is newer than this start: its token stays.
        if (!m_session)
            m_client.setToken(token);
    } catch (const ApiException &error) {
        co_return error.message();
    } catch (const NetworkException &error) {
        co_return error.message();
    }
    co_await markMigrationDone(*identity);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> BackendApi::tryMigrateLegacy(DeviceIdentity identity)
{
    try {
        const Session session = co_await migrateLegacyDevice(identity.deviceId(), identity.deviceSecret());
        const QString token = requireToken(session);
        if (!m_session) // an e-mail sign-in meanwhile keeps its token
            m_client.setToken(token);
    } catch (const NetworkException &error) {
        co_return error.message(); // tried again at the next session start
    } catch (const ApiException &error) {
        if (error.status() >= 500 || error.status() == 429)
            co_return error.message(); // tried again at the next session start
        co_return std::nullopt;        // refused: the device sign-in settles it
    }
    co_await markMigrationDone(identity);
    co_return std::nullopt;
}

QCoro::Task<void> BackendApi::markMigrationDone(DeviceIdentity identity)
{
    if (!identity.migrationPending())
        co_return;
    try {
        co_await identityStore().save(identity.copyWith(false));
    } catch (...) {
        // Not settled on disk: the next start migrates again, which the backend refuses.
    }
}

QCoro::Task<Session> BackendApi::deviceLogin(QString deviceId, QString deviceSecret)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("device_id"), deviceId)
        .insert(QStringLiteral("device_secret"), deviceSecret)
        .insert(QStringLiteral("display_name"), kDesktopDisplayName);
    // Signing in again with the same device credentials does no harm: Qt may resend it.
    const QJsonObject answer = co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/auth/device"),
                                                         RequestOptions().withBody(body).withoutAuth().resendable());
    co_return Session::fromJson(answer);
}

QCoro::Task<Session> BackendApi::migrateLegacyDevice(QString deviceId, QString deviceSecret)
{
    const QString legacyEmail = m_accounts.legacyDeviceEmail.trimmed().toLower();
    const QString domainSuffix = u'@' + m_accounts.deviceAccountDomain;
    if (!legacyEmail.endsWith(domainSuffix))
        throw ArgumentException(QStringLiteral("只允许迁移设备账号（") + domainSuffix + u'）');

    OrderedJsonObject body;
    body.insert(QStringLiteral("legacy_email"), legacyEmail)
        .insert(QStringLiteral("legacy_password"), m_accounts.legacyDevicePassword)
        .insert(QStringLiteral("device_id"), deviceId)
        .insert(QStringLiteral("device_secret"), deviceSecret)
        .insert(QStringLiteral("display_name"), kDesktopDisplayName);
    const QJsonObject answer = co_await m_client.request(
        QStringLiteral("POST"), QStringLiteral("/auth/device/migrate"), RequestOptions().withBody(body).withoutAuth());
    co_return Session::fromJson(answer);
}

QCoro::Task<bool> BackendApi::restoreSession()
{
    if (m_session)
        co_return true;
    if (m_client.hasToken())
        co_return false;

    const std::optional<AuthSession> stored = co_await sessionStore().load();
    if (!stored || stored->token().isEmpty())
        co_return false;
    // A sign-in, sign-out or re-sign-in while the file was read has the last word.
    if (m_session || m_client.hasToken())
        co_return m_session.has_value();
    const AuthSession restored = *stored;
    m_client.setToken(restored.token());
    m_session = restored;

    std::optional<QString> confirmedEmail;
    bool rejected = false;
    try {
        const UserSettings settings = co_await fetchSettings(false);
        confirmedEmail = settings.email().isEmpty() ? restored.email() : settings.email();
    } catch (const ApiException &error) {
        rejected = error.status() == 401; // otherwise backend trouble: stay signed in, offline
    } catch (const NetworkException &) {
        // offline start: stay signed in
    }
    // Only while the restored session is still the one in force does the answer apply to it.
    if (m_session != restored)
        co_return m_session.has_value();
    if (rejected) {
        co_await clearSessionQuietly();
        co_return false;
    }
    if (confirmedEmail) {
        const AuthSession confirmed = restored.copyWith(*confirmedEmail);
        m_session = confirmed;
        co_await saveSessionQuietly(confirmed);
    }
    co_return true;
}

QCoro::Task<std::optional<QString>> BackendApi::login(QString email, QString password)
{
    return authenticate(kLoginPath, std::move(email), std::move(password), QString());
}

QCoro::Task<std::optional<QString>> BackendApi::registerAccount(QString email, QString password,
                                                                QString displayName)
{
    return authenticate(kRegisterPath, std::move(email), std::move(password), std::move(displayName));
}

QCoro::Task<std::optional<QString>> BackendApi::authenticate(QString path, QString email, QString password,
                                                             QString displayName)
{
    const QString address = email.trimmed().toLower();
    std::optional<QString> unknownOutcome;
    try {
        co_await requestSession(path, address, password, displayName);
    } catch (const UnknownOutcomeException &unknown) {
        unknownOutcome = unknown.message();
    } catch (const ApiException &error) {
        co_return error.message();
    } catch (const NetworkException &error) {
        co_return error.message();
    }
    if (unknownOutcome) {
        if (path != kRegisterPath)
            co_return unknownOutcome;
        // The account may exist now: a sign-in with the same credentials tells.
        bool registered = true;
        try {
            co_await requestSession(kLoginPath, address, password, QString());
        } catch (const ApiException &) {
            registered = false;
        } catch (const NetworkException &) {
            registered = false;
        }
        if (!registered)
            co_return unknownOutcome;
    }
    co_await saveSessionQuietly(*m_session);
    co_await mergeDeviceDataQuietly();
    co_return std::nullopt;
}

QCoro::Task<void> BackendApi::requestSession(QString path, QString address, QString password, QString displayName)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("email"), address).insert(QStringLiteral("password"), password);
    if (const QString name = displayName.trimmed(); !name.isEmpty())
        body.insert(QStringLiteral("display_name"), name);
    const QJsonObject answer =
        co_await m_client.request(QStringLiteral("POST"), path, RequestOptions().withBody(body).withoutAuth());
    const Session session = Session::fromJson(answer);
    const QString token = requireToken(session);
    m_client.setToken(token);
    m_session = AuthSession(token, session.userId, session.email.isEmpty() ? address : session.email);
}

QCoro::Task<void> BackendApi::mergeDeviceDataQuietly()
{
    try {
        const std::optional<DeviceIdentity> identity = co_await identityStore().load();
        if (!identity)
            co_return;
        OrderedJsonObject body;
        body.insert(QStringLiteral("device_id"), identity->deviceId())
            .insert(QStringLiteral("device_secret"), identity->deviceSecret());
        co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/auth/device/merge"), RequestOptions().withBody(body));
    } catch (...) {
        // The account works without the device's data; nothing to tell the user.
    }
}

QCoro::Task<void> BackendApi::saveSessionQuietly(AuthSession session)
{
    try {
        co_await sessionStore().save(session);
    } catch (...) {
        // Not kept across runs; this run goes on signed in.
    }
}

QCoro::Task<void> BackendApi::clearSessionQuietly()
{
    m_session.reset();
    m_client.setToken(std::nullopt);
    try {
        co_await sessionStore().clear();
    } catch (...) {
        // A file that cannot be deleted is rejected by the backend at the next start.
    }
}

QCoro::Task<void> BackendApi::logout()
{
    co_await clearSessionQuietly();
}

QCoro::Task<std::optional<QString>> BackendApi::handleUnauthorized()
{
    co_await clearSessionQuietly();
    const std::optional<QString> message = co_await ensureSession();
    co_return message;
}

QCoro::Task<std::optional<QString>> BackendApi::changePassword(QString currentPassword, QString newPassword)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("current_password"), currentPassword)
        .insert(QStringLiteral("new_password"), newPassword);
    try {
        co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/auth/me/password"),
                                  RequestOptions().withBody(body).withoutUnauthorizedNotice());
    } catch (const UnknownOutcomeException &) {
        // Sent once only: a second try would meet the new password and say the old one is wrong.
        co_return kPasswordMayHaveChanged;
    } catch (const ApiException &error) {
        co_return error.message();
    } catch (const NetworkException &error) {
        co_return error.message();
    }
    co_return std::nullopt;
}

QCoro::Task<UserSettings> BackendApi::fetchSettings(bool notifyUnauthorized)
{
    const QJsonObject answer = co_await m_client.request(QStringLiteral("GET"), QStringLiteral("/auth/me"),
                                                         notifyUnauthorized ? RequestOptions() : RequestOptions().withoutUnauthorizedNotice());
    co_return UserSettings::fromJson(answer);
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
    const QJsonObject answer = co_await m_client.request(QStringLiteral("PUT"), QStringLiteral("/auth/me/settings"),
                                                         RequestOptions().withBody(body));
    co_return UserSettings::fromJson(answer);
}

QCoro::Task<DailyBrief> BackendApi::fetchBrief(QString date)
{
    const QString path = date.isEmpty() ? QStringLiteral("/daily-brief")
                                        : QStringLiteral("/daily-brief?date=") + QueryEncoding::component(date);
    QJsonObject data = co_await m_client.request(QStringLiteral("GET"), path);
    // Thousands of items take longer to read (and their JSON to free) than a frame lasts: the
    // reading owns the only reference, so both happen on the pool's thread.
    QCoro::Task<DailyBrief> reading = inBackground([data = std::move(data)] { return DailyBrief::fromJson(data); });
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
    const QJsonObject data = co_await m_client.request(
        QStringLiteral("PATCH"), QStringLiteral("/topics/") + QueryEncoding::pathSegment(topicId),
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
