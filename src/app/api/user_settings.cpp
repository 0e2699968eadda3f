#include "api/user_settings.h"

#include "models/json_fields.h"

UserSettings UserSettings::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "UserSettings");
    UserSettings settings;
    settings.m_email = fields.text("email");
    settings.m_pushTime = fields.text("push_time", settings.m_pushTime);
    settings.m_timezone = fields.text("timezone", settings.m_timezone);
    settings.m_ttsVoice = fields.text("tts_voice");
    settings.m_ttsSpeed = fields.number("tts_speed", settings.m_ttsSpeed);
    settings.m_pushEnabled = fields.boolean("push_enabled", settings.m_pushEnabled);
    settings.m_authProvider = fields.text("auth_provider", settings.m_authProvider);
    return settings;
}

PreferenceChanges PreferenceChanges::then(const PreferenceChanges &later) const
{
    PreferenceChanges both = *this;
    if (later.pushTime)
        both.pushTime = later.pushTime;
    if (later.timezone)
        both.timezone = later.timezone;
    if (later.ttsVoice)
        both.ttsVoice = later.ttsVoice;
    if (later.ttsSpeed)
        both.ttsSpeed = later.ttsSpeed;
    return both;
}

UserSettings UserSettings::copyWith(const PreferenceChanges &changes) const
{
    UserSettings copy = *this;
    if (changes.pushTime)
        copy.m_pushTime = *changes.pushTime;
    if (changes.timezone)
        copy.m_timezone = *changes.timezone;
    if (changes.ttsVoice)
        copy.m_ttsVoice = *changes.ttsVoice;
    if (changes.ttsSpeed)
        copy.m_ttsSpeed = *changes.ttsSpeed;
    return copy;
}
