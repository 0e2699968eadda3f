#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The account's profile and preferences as the backend keeps them.
class UserSettings final
{
public:
    // Missing or null values take their defaults; a value of another type throws
    // FormatException.
    static UserSettings fromJson(const QJsonObject &json);

    QString email() const { return m_email; }
    QString pushTime() const { return m_pushTime; }
    QString timezone() const { return m_timezone; }
    QString ttsVoice() const { return m_ttsVoice; }
    double ttsSpeed() const { return m_ttsSpeed; }
    bool pushEnabled() const { return m_pushEnabled; }
    QString authProvider() const { return m_authProvider; }

    bool canChangePassword() const { return m_authProvider == QStringLiteral("password"); }

    // email, pushEnabled and authProvider always carry over.
    UserSettings copyWith(std::optional<QString> pushTime = {}, std::optional<QString> timezone = {},
                          std::optional<QString> ttsVoice = {},
                          std::optional<double> ttsSpeed = {}) const;

    friend bool operator==(const UserSettings &, const UserSettings &) = default;

private:
    QString m_email;
    QString m_pushTime = QStringLiteral("08:00");
    QString m_timezone = QStringLiteral("Asia/Shanghai");
    QString m_ttsVoice;
    double m_ttsSpeed = 1.0;
    bool m_pushEnabled = true;
    QString m_authProvider = QStringLiteral("password");
};
