#include "controllers/profile_controller.h"

#include "accounts/account_json.h"
#include "accounts/credential_rules.h"
#include "accounts/request_authenticator.h"
#include "accounts/sign_in_throttle.h"
#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/error_codes.h"
#include "server/field_reader.h"
#include "server/router.h"
#include "store/account_store.h"
#include "store/hash_worker.h"
#include "store/token_store.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace {
const QStringList voices = {QStringLiteral("中文女声"), QStringLiteral("中文男声"), QStringLiteral("英文女声"),
                            QStringLiteral("英文男声")};
}

ProfileController::ProfileController(AccountStore &accounts, TokenStore &tokens, HashWorker &hashing,
                                     const RequestAuthenticator &authenticator, SignInThrottle &throttle)
    : m_accounts(accounts)
    , m_tokens(tokens)
    , m_hashing(hashing)
    , m_authenticator(authenticator)
    , m_throttle(throttle)
{}

void ProfileController::registerRoutes(Router &router)
{
    const QString base = QStringLiteral("/api/v1/auth/me");
    router.add(QStringLiteral("GET"), base, [this](const ApiRequest &r) { return me(r); });
    router.add(QStringLiteral("PUT"), base + QStringLiteral("/settings"),
               [this](const ApiRequest &r) { return saveSettings(r); });
    router.addAsync(QStringLiteral("POST"), base + QStringLiteral("/password"),
                    [this](const ApiRequest &r) { return changePassword(r); });
}

ApiResponse ProfileController::me(const ApiRequest &request)
{
    return ApiResponse::envelope(AccountJson::profile(m_authenticator.require(request)));
}

ApiResponse ProfileController::saveSettings(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    FieldReader reader(request.jsonObject());
    Preferences preferences = account.preferences;

    static const QRegularExpression timePattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([01][0-9]|2[0-3]):[0-5][0-9]")));
    if (const std::optional<QString> time = reader.optionalString(QStringLiteral("push_time"))) {
        if (timePattern.match(*time).hasMatch())
            preferences.pushTime = *time;
        else
            reader.addError(QStringLiteral("push_time"), Messages::pushTimeFormat);
    }
    if (const std::optional<QString> zone = reader.optionalString(QStringLiteral("timezone"))) {
        if (QTimeZone::isTimeZoneIdAvailable(zone->toUtf8()))
            preferences.timezone = *zone;
        else
            reader.addError(QStringLiteral("timezone"), Messages::timezoneUnknown);
    }
    if (const std::optional<QString> voice = reader.optionalString(QStringLiteral("tts_voice"))) {
        if (voices.contains(*voice))
            preferences.ttsVoice = *voice;
        else
            reader.addError(QStringLiteral("tts_voice"), Messages::ttsVoiceUnknown);
    }
    if (const std::optional<double> speed = reader.optionalNumber(QStringLiteral("tts_speed"))) {
        if (*speed >= 0.5 && *speed <= 2.0)
            preferences.ttsSpeed = std::round(*speed * 100) / 100; // slider steps come as 1.2000001
        else
            reader.addError(QStringLiteral("tts_speed"), Messages::ttsSpeedRange);
    }
    if (const std::optional<bool> push = reader.optionalBool(QStringLiteral("push_enabled")))
        preferences.pushEnabled = *push;
    reader.throwIfInvalid();

    m_accounts.setPreferences(account.id, preferences);
    return ApiResponse::envelope(AccountJson::profile(*m_accounts.findById(account.id)));
}

QFuture<ApiResponse> ProfileController::changePassword(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    if (account.kind != AccountKind::Email || account.authProvider != QLatin1String("password")) {
        const bool huawei = account.authProvider == QLatin1String("huawei");
        throw ApiError(403, ErrorCode::forbidden,
                       huawei ? Messages::huaweiPasswordUnsupported : Messages::passwordChangeUnsupported);
    }
    FieldReader reader(request.jsonObject());
    const QString current = reader.requiredString(QStringLiteral("current_password"), false);
    const QString next = reader.requiredString(QStringLiteral("new_password"), false);
    if (!reader.hasError(QStringLiteral("new_password"))) {
        if (const std::optional<QString> reason = CredentialRules::newPassword(next))
            reader.addError(QStringLiteral("new_password"), *reason);
        else if (next == current)
            reader.addError(QStringLiteral("new_password"), Messages::newPasswordSame);
    }
    reader.throwIfInvalid();

    const std::shared_ptr<SignInAttempt> attempt = m_throttle.admit(account.email, request.peer,
                                                                    Messages::tooManyPasswordFailures);
    // A wrong current password is a field error (400), not 401: the token itself is fine.
    const auto wrongCurrent = [] {
        return ApiError::invalidField(QStringLiteral("current_password"), Messages::currentPasswordWrong);
    };
    const QString token = *request.bearerToken();
    return m_hashing.verify(account.passwordHash, current)
        .then([this, attempt, next, wrongCurrent](bool matches) {
            if (!matches) {
                m_throttle.recordFailure(*attempt);
                throw wrongCurrent();
            }
            m_throttle.recordSuccess(*attempt);
            return m_hashing.hash(next);
        })
        .unwrap()
        .then([this, account, token, wrongCurrent](const QString &hash) {
            // A change stored while this one hashed has made its current password an old one.
            if (!m_accounts.replacePasswordHash(account.id, account.passwordHash, hash))
                throw wrongCurrent();
            // Other sign-ins of the account end; the one that changed the password stays.
            m_tokens.revokeAllExcept(account.id, token);
            return ApiResponse::envelope(QJsonObject{{QStringLiteral("changed"), true}});
        });
}
