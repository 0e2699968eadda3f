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

UserSettings UserSettings::copyWith(std::optional<QString> pushTime, std::optional<QString> timezone,
                                    std::optional<QString> ttsVoice,
                                    std::optional<double> ttsSpeed) const
{
    UserSettings copy = *this;
    if (pushTime)
        copy.m_pushTime = *pushTime;
    if (timezone)
        copy.m_timezone = *timezone;
    if (ttsVoice)
        copy.m_ttsVoice = *ttsVoice;
    if (ttsSpeed)
        copy.m_ttsSpeed = *ttsSpeed;
    return copy;
}
