#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Preferences to change: each field that is given is set, the others stay as they are.
struct PreferenceChanges
{
    std::optional<QString> pushTime = {};
    std::optional<QString> timezone = {};
    std::optional<QString> ttsVoice = {};
    std::optional<double> ttsSpeed = {};

    bool isEmpty() const { return !pushTime && !timezone && !ttsVoice && !ttsSpeed; }
    // These changes followed by `later`: its fields win.
    PreferenceChanges then(const PreferenceChanges &later) const;

    friend bool operator==(const PreferenceChanges &, const PreferenceChanges &) = default;
};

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
    UserSettings copyWith(const PreferenceChanges &changes) const;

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
