#include "api/account_session.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/network_exception.h"
#include "api/unknown_outcome_exception.h"
#include "api/user_settings.h"
#include "core/tidewell_exception.h"

namespace {

const QString kDesktopDisplayName = QStringLiteral("桌面用户");
const QString kLoginPath = QStringLiteral("/auth/login");
const QString kRegisterPath = QStringLiteral("/auth/register");
const QString kPasswordMayHaveChanged = QStringLiteral(
    "连接在请求发出后中断，密码可能已经修改成功；下次登录请使用新密码");

// The token of a sign-in answer; an answer without one is a failed sign-in.
QString requireToken(const Session &session)
{
    if (session.accessToken.isEmpty())
        throw ApiException(QStringLiteral("登录失败：服务端未返回令牌"), 0, 401);
    return session.accessToken;
}

} // namespace

AccountSession::AccountSession(ApiClient &client, DeviceAccountSettings accounts,
                               std::unique_ptr<AuthSessionStore> sessions,
                               std::unique_ptr<DeviceIdentityStore> identities)
    : m_client(client)
    , m_accounts(std::move(accounts))
    , m_sessions(std::move(sessions))
    , m_identities(std::move(identities))
{}

AccountSession::~AccountSession() = default;

QCoro::Task<std::optional<QString>> AccountSession::ensureSession()
{
    if (m_client.hasToken())
        co_return std::nullopt;

    std::optional<DeviceIdentity> identity;
    std::optional<QString> saveError;
    try {
        identity = co_await m_identities->loadOrCreate();
    } catch (const std::exception &error) {
        saveError = QStringLiteral("无法保存设备身份，请检查磁盘权限：") + errorTextForm(error);
    }
    if (saveError)
        co_return saveError;
    m_deviceId = identity->deviceId();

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

QCoro::Task<std::optional<QString>> AccountSession::tryMigrateLegacy(DeviceIdentity identity)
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
        co_return std::nullopt; // refused: the device sign-in settles it
    }
    co_await markMigrationDone(identity);
    co_return std::nullopt;
}

QCoro::Task<void> AccountSession::markMigrationDone(DeviceIdentity identity)
{
    if (!identity.migrationPending())
        co_return;
    try {
        co_await m_identities->save(identity.copyWith(false));
    } catch (...) {
        // Not settled on disk: the next start migrates again, which the backend refuses.
    }
}

QCoro::Task<Session> AccountSession::deviceLogin(QString deviceId, QString deviceSecret)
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

QCoro::Task<Session> AccountSession::migrateLegacyDevice(QString deviceId, QString deviceSecret)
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
    const QJsonObject answer = co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/auth/device/migrate"),
                                                         RequestOptions().withBody(body).withoutAuth());
    co_return Session::fromJson(answer);
}

QCoro::Task<bool> AccountSession::restoreSession()
{
    if (m_session)
        co_return true;
    if (m_client.hasToken())
        co_return false;

    const std::optional<AuthSession> stored = co_await m_sessions->load();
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
        const QJsonObject profile = co_await m_client.request(QStringLiteral("GET"), QStringLiteral("/auth/me"),
                                                              RequestOptions().withoutUnauthorizedNotice());
        const UserSettings settings = UserSettings::fromJson(profile);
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

QCoro::Task<std::optional<QString>> AccountSession::login(QString email, QString password)
{
    return authenticate(kLoginPath, std::move(email), std::move(password), QString());
}

QCoro::Task<std::optional<QString>> AccountSession::registerAccount(QString email, QString password,
                                                                    QString displayName)
{
    return authenticate(kRegisterPath, std::move(email), std::move(password), std::move(displayName));
}

QCoro::Task<std::optional<QString>> AccountSession::authenticate(QString path, QString email, QString password,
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

QCoro::Task<void> AccountSession::requestSession(QString path, QString address, QString password, QString displayName)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("email"), address).insert(QStringLiteral("password"), password);
    if (const QString name = displayName.trimmed(); !name.isEmpty())
        body.insert(QStringLiteral("display_name"), name);
    const QJsonObject answer = co_await m_client.request(QStringLiteral("POST"), path,
                                                         RequestOptions().withBody(body).withoutAuth());
    const Session session = Session::fromJson(answer);
    const QString token = requireToken(session);
    m_client.setToken(token);
    m_session = AuthSession(token, session.userId, session.email.isEmpty() ? address : session.email);
}

QCoro::Task<void> AccountSession::mergeDeviceDataQuietly()
{
    try {
        const std::optional<DeviceIdentity> identity = co_await m_identities->load();
        if (!identity)
            co_return;
        OrderedJsonObject body;
        body.insert(QStringLiteral("device_id"), identity->deviceId())
            .insert(QStringLiteral("device_secret"), identity->deviceSecret());
        co_await m_client.request(QStringLiteral("POST"), QStringLiteral("/auth/device/merge"),
                                  RequestOptions().withBody(body));
    } catch (...) {
        // The account works without the device's data; nothing to tell the user.
    }
}

QCoro::Task<void> AccountSession::saveSessionQuietly(AuthSession session)
{
    try {
        co_await m_sessions->save(session);
    } catch (...) {
        // Not kept across runs; this run goes on signed in.
    }
}

QCoro::Task<void> AccountSession::clearSessionQuietly()
{
    m_session.reset();
    m_client.setToken(std::nullopt);
    try {
        co_await m_sessions->clear();
    } catch (...) {
        // A file that cannot be deleted is rejected by the backend at the next start.
    }
}

QCoro::Task<void> AccountSession::logout()
{
    co_await clearSessionQuietly();
}

QCoro::Task<std::optional<QString>> AccountSession::handleUnauthorized()
{
    co_await clearSessionQuietly();
    const std::optional<QString> message = co_await ensureSession();
    co_return message;
}

QCoro::Task<std::optional<QString>> AccountSession::changePassword(QString currentPassword, QString newPassword)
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
