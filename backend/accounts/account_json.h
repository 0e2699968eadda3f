#pragma once

#include "store/account.h"

#include <QJsonObject>

// The JSON forms of an account, with the service's defaults filled in for preferences the
// account never chose.
namespace AccountJson {
inline const QString defaultPushTime = QStringLiteral("08:00");
inline const QString defaultTimezone = QStringLiteral("Asia/Shanghai");
inline const QString defaultTtsVoice = QStringLiteral("中文女声");
inline constexpr double defaultTtsSpeed = 1.0;

// {id, email, display_name, auth_provider, is_device}: the user of a sign-in answer.
QJsonObject user(const Account &account);
// user() plus push_time, timezone, tts_voice, tts_speed, push_enabled: /auth/me.
QJsonObject profile(const Account &account);
} // namespace AccountJson
