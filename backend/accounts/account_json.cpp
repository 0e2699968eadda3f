#include "accounts/account_json.h"

QJsonObject AccountJson::user(const Account &account)
{
    return QJsonObject{
        {QStringLiteral("id"), account.id},
        {QStringLiteral("email"), account.email},
        {QStringLiteral("display_name"), account.displayName},
        {QStringLiteral("auth_provider"), account.authProvider},
        {QStringLiteral("is_device"), account.kind != AccountKind::Email},
    };
}

QJsonObject AccountJson::profile(const Account &account)
{
    const Preferences &p = account.preferences;
    QJsonObject profile = user(account);
    profile.insert(QStringLiteral("push_time"), p.pushTime.value_or(defaultPushTime));
    profile.insert(QStringLiteral("timezone"), p.timezone.value_or(defaultTimezone));
    profile.insert(QStringLiteral("tts_voice"), p.ttsVoice.value_or(defaultTtsVoice));
    profile.insert(QStringLiteral("tts_speed"), p.ttsSpeed.value_or(defaultTtsSpeed));
    profile.insert(QStringLiteral("push_enabled"), p.pushEnabled.value_or(true));
    return profile;
}
