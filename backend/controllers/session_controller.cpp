#include "controllers/session_controller.h"

#include "accounts/account_data_transfer.h"
#include "accounts/account_json.h"
#include "accounts/credential_rules.h"
#include "accounts/registration_throttle.h"
#include "accounts/request_authenticator.h"
#include "accounts/sign_in_throttle.h"
#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/error_codes.h"
#include "server/field_reader.h"
#include "server/router.h"
#include "service_clock.h"
#include "store/account_store.h"
#include "store/database.h"
#include "store/hash_worker.h"
#include "store/sql_transaction.h"
#include "store/token_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
const QString deviceDisplayName = QStringLiteral("桌面用户");

QString readDeviceField(FieldReader &reader, const QString &key)
{
    const QString value = reader.requiredString(key, false);
    if (!reader.hasError(key))
        if (const std::optional<QString> reason = CredentialRules::deviceToken(value))
            reader.addError(key, *reason);
    return value;
}

QString readDisplayName(FieldReader &reader)
{
    const QString name = reader.optionalString(QStringLiteral("display_name")).value_or(QString()).trimmed();
    if (const std::optional<QString> reason = CredentialRules::displayName(name))
        reader.addError(QStringLiteral("display_name"), *reason);
    return name;
}
} // namespace

SessionController::SessionController(Database &database, AccountStore &accounts, TokenStore &tokens,
                                     HashWorker &hashing, AccountDataTransfer &transfer,
                                     const RequestAuthenticator &authenticator, const ServiceClock &clock,
                                     Throttles throttles, QString deviceAccountDomain)
    : m_database(database)
    , m_accounts(accounts)
    , m_tokens(tokens)
    , m_hashing(hashing)
    , m_deviceSecrets(hashing)
    , m_transfer(transfer)
    , m_authenticator(authenticator)
    , m_clock(clock)
    , m_throttle(throttles.signIns)
    , m_registrations(throttles.registrations)
    , m_deviceDomain(std::move(deviceAccountDomain))
{}

void SessionController::registerRoutes(Router &router)
{
    const QString base = QStringLiteral("/api/v1/auth");
    router.addAsync(QStringLiteral("POST"), base + QStringLiteral("/device"),
                    [this](const ApiRequest &r) { return deviceLogin(r); });
    router.addAsync(QStringLiteral("POST"), base + QStringLiteral("/device/migrate"),
                    [this](const ApiRequest &r) { return migrateLegacy(r); });
    router.addAsync(QStringLiteral("POST"), base + QStringLiteral("/login"),
                    [this](const ApiRequest &r) { return login(r); });
    router.addAsync(QStringLiteral("POST"), base + QStringLiteral("/register"),
                    [this](const ApiRequest &r) { return registerAccount(r); });
    router.addAsync(QStringLiteral("POST"), base + QStringLiteral("/device/merge"),
                    [this](const ApiRequest &r) { return mergeDevice(r); });
}

QJsonObject SessionController::session(const Account &account)
{
    const TokenStore::Issued token = m_tokens.issue(account.id);
    return QJsonObject{{QStringLiteral("access_token"), token.token},
                       {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                       {QStringLiteral("expires_in"), qint64(m_tokens.lifetime().count())},
                       {QStringLiteral("expires_at"), ServiceClock::timestamp(token.expiresAt)},
                       {QStringLiteral("user"), AccountJson::user(account)}};
}

QFuture<bool> SessionController::passwordMatches(const std::optional<Account> &account, const QString &password)
{
    if (account)
        return m_hashing.verify(account->passwordHash, password);
    return m_hashing.hash(password).then([](const QString &) { return false; });
}

QFuture<std::optional<Account>> SessionController::proveDevice(const DeviceCredentials &device, int refusalStatus)
{
    const std::optional<Account> existing = m_accounts.findByDeviceId(device.id);
    if (!existing)
        return QtFuture::makeReadyFuture(std::optional<Account>());
    return m_deviceSecrets.verify(existing->passwordHash, device.secret).then([existing, refusalStatus](bool matches) {
        if (!matches)
            throw ApiError(refusalStatus, refusalStatus == 401 ? ErrorCode::badCredentials : ErrorCode::forbidden,
                           Messages::deviceCredentialsInvalid);
        return existing;
    });
}

Account SessionController::deviceAccount(const DeviceCredentials &device, std::optional<Account> proven,
                                         const QString &displayName)
{
    if (proven) {
        if (!DeviceSecretHasher::isCurrent(proven->passwordHash)) {
            proven->passwordHash = DeviceSecretHasher::hash(device.secret);
            m_accounts.setPasswordHash(proven->id, proven->passwordHash);
        }
        return *proven;
    }
    Account account;
    account.email = device.id + u'@' + m_deviceDomain;
    account.passwordHash = DeviceSecretHasher::hash(device.secret);
    account.kind = AccountKind::Device;
    account.deviceId = device.id;
    account.displayName = displayName.isEmpty() ? deviceDisplayName : displayName;
    account.authProvider = QStringLiteral("device");
    return m_accounts.create(account);
}

QFuture<ApiResponse> SessionController::deviceLogin(const ApiRequest &request)
{
    FieldReader reader(request.jsonObject());
    const DeviceCredentials device{readDeviceField(reader, QStringLiteral("device_id")),
                                   readDeviceField(reader, QStringLiteral("device_secret"))};
    const QString displayName = readDisplayName(reader);
    reader.throwIfInvalid();
    // A device seen for the first time is made right after the look-up, with nothing in between.
    return proveDevice(device, 401).then([this, device, displayName](std::optional<Account> proven) {
        return ApiResponse::envelope(session(deviceAccount(device, std::move(proven), displayName)));
    });
}

QFuture<ApiResponse> SessionController::migrateLegacy(const ApiRequest &request)
{
    FieldReader reader(request.jsonObject());
    const QString legacyEmail = CredentialRules::normalizedEmail(reader.requiredString(QStringLiteral("legacy_email")));
    const QString legacyPassword = reader.requiredString(QStringLiteral("legacy_password"), false);
    const DeviceCredentials device{readDeviceField(reader, QStringLiteral("device_id")),
                                   readDeviceField(reader, QStringLiteral("device_secret"))};
    const QString displayName = readDisplayName(reader);
    if (!reader.hasError(QStringLiteral("legacy_email")) && !legacyEmail.endsWith(u'@' + m_deviceDomain))
        reader.addError(QStringLiteral("legacy_email"), Messages::onlyDeviceAccounts(m_deviceDomain));
    reader.throwIfInvalid();

    // By address only: every installation shares the legacy account, and failures of one
    // stranger must not hold up the migration of all the others.
    const std::shared_ptr<SignInAttempt> attempt = m_throttle.admit(QString(), request.peer);
    std::optional<Account> legacy = m_accounts.findByEmail(legacyEmail);
    if (legacy && legacy->kind != AccountKind::Legacy)
        legacy.reset();
    return passwordMatches(legacy, legacyPassword)
        .then([this, attempt, device](bool matches) {
            if (!matches) {
                m_throttle.recordFailure(*attempt);
                throw ApiError(401, ErrorCode::badCredentials, Messages::legacyCredentialsInvalid);
            }
            m_throttle.recordSuccess(*attempt);
            return proveDevice(device, 401);
        })
        .unwrap()
        .then([this, legacy, device, displayName](std::optional<Account> proven) {
            SqlTransaction transaction(m_database);
            const Account own = deviceAccount(device, std::move(proven), displayName);
            // Once per device: a second call (say, after the device could not record the first)
            // signs in without copying again.
            const bool done = m_database
                                  .exec(QStringLiteral("SELECT 1 FROM legacy_migrations WHERE "
                                                       "device_user_id = ?"),
                                        {own.id})
                                  .next();
            AccountDataTransfer::Result copied;
            if (!done) {
                copied = m_transfer.copy(*legacy, own);
                m_database.exec(QStringLiteral("INSERT INTO legacy_migrations (device_user_id, "
                                               "migrated_at) VALUES (?, ?)"),
                                {own.id, ServiceClock::timestamp(m_clock.now())});
            }
            QJsonObject answer = session(*m_accounts.findById(own.id));
            transaction.commit();
            answer.insert(QStringLiteral("migrated"), !done);
            answer.insert(QStringLiteral("migrated_topics"), copied.topics);
            return ApiResponse::envelope(answer);
        });
}

QFuture<ApiResponse> SessionController::login(const ApiRequest &request)
{
    FieldReader reader(request.jsonObject());
    const QString email = CredentialRules::normalizedEmail(reader.requiredString(QStringLiteral("email")));
    const QString password = reader.requiredString(QStringLiteral("password"), false);
    reader.throwIfInvalid();

    // Before the password is even looked at; unknown addresses are counted like known ones.
    const std::shared_ptr<SignInAttempt> attempt = m_throttle.admit(email, request.peer);
    std::optional<Account> account = m_accounts.findByEmail(email);
    if (account && account->kind != AccountKind::Email)
        account.reset(); // device accounts sign in with their device credentials only
    return passwordMatches(account, password)
        .then([this, password, account, attempt](bool matches) {
            if (!matches) {
                m_throttle.recordFailure(*attempt);
                throw ApiError(401, ErrorCode::badCredentials, Messages::loginFailed);
            }
            m_throttle.recordSuccess(*attempt);
            if (!m_hashing.needsRehash(account->passwordHash))
                return QtFuture::makeReadyFuture(ApiResponse::envelope(session(*account)));
            return m_hashing.hash(password).then([this, account](const QString &rehashed) {
                m_accounts.replacePasswordHash(account->id, account->passwordHash, rehashed);
                return ApiResponse::envelope(session(*account));
            });
        })
        .unwrap();
}

QFuture<ApiResponse> SessionController::registerAccount(const ApiRequest &request)
{
    FieldReader reader(request.jsonObject());
    const QString email = CredentialRules::normalizedEmail(reader.requiredString(QStringLiteral("email")));
    if (!reader.hasError(QStringLiteral("email"))) {
        if (const std::optional<QString> reason = CredentialRules::email(email))
            reader.addError(QStringLiteral("email"), *reason);
        else if (email.endsWith(u'@' + m_deviceDomain))
            reader.addError(QStringLiteral("email"), Messages::emailDomainReserved);
    }
    const QString password = reader.requiredString(QStringLiteral("password"), false);
    if (!reader.hasError(QStringLiteral("password")))
        if (const std::optional<QString> reason = CredentialRules::newPassword(password))
            reader.addError(QStringLiteral("password"), *reason);
    const QString displayName = readDisplayName(reader);
    reader.throwIfInvalid();

    // Before the look-up: its answer tells whether the address has an account.
    m_registrations.admit(request.peer);
    refuseTakenEmail(email);
    return m_hashing.hash(password).then([this, email, displayName](const QString &hash) {
        // Another registration of the address may have been stored while this one hashed.
        refuseTakenEmail(email);
        Account account;
        account.email = email;
        account.passwordHash = hash;
        account.kind = AccountKind::Email;
        account.displayName = displayName.isEmpty() ? email.section(u'@', 0, 0) : displayName;
        account.authProvider = QStringLiteral("password");
        return ApiResponse::envelope(session(m_accounts.create(account)), 201);
    });
}

void SessionController::refuseTakenEmail(const QString &email) const
{
    if (m_accounts.findByEmail(email))
        throw ApiError::conflict(Messages::emailTaken, {FieldError{QStringLiteral("email"), Messages::emailTaken}});
}

QFuture<ApiResponse> SessionController::mergeDevice(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    FieldReader reader(request.jsonObject());
    const DeviceCredentials device{readDeviceField(reader, QStringLiteral("device_id")),
                                   readDeviceField(reader, QStringLiteral("device_secret"))};
    reader.throwIfInvalid();
    if (account.kind != AccountKind::Email)
        throw ApiError(403, ErrorCode::forbidden, Messages::mergeNeedsEmailAccount);

    const std::optional<Account> deviceOwner = m_accounts.findByDeviceId(device.id);
    if (!deviceOwner)
        throw ApiError::notFound(Messages::mergeDeviceUnknown);
    return m_deviceSecrets.verify(deviceOwner->passwordHash, device.secret)
        .then([this, deviceOwner, account](bool matches) {
            // 403, not 401: the caller's own token is fine, and a 401 would sign it out.
            if (!matches)
                throw ApiError(403, ErrorCode::forbidden, Messages::deviceCredentialsInvalid);
            SqlTransaction transaction(m_database);
            const AccountDataTransfer::Result moved = m_transfer.move(*deviceOwner, account);
            transaction.commit();
            return ApiResponse::envelope(QJsonObject{{QStringLiteral("merged_topics"), moved.topics},
                                                     {QStringLiteral("merged_read_marks"), moved.readMarks},
                                                     {QStringLiteral("merged_preferences"), moved.preferences}});
        });
}
