#pragma once

#include <QString>

#include <optional>

enum class AccountKind { Device, Email, Legacy };

QString accountKindName(AccountKind kind);
AccountKind accountKindFromName(const QString &name);

// What the account chose; an unset value means "the default" (see AccountJson).
struct Preferences
{
    std::optional<QString> pushTime;
    std::optional<QString> timezone;
    std::optional<QString> ttsVoice;
    std::optional<double> ttsSpeed;
    std::optional<bool> pushEnabled;
};

struct Account
{
    QString id;
    QString email;
    QString passwordHash;
    AccountKind kind = AccountKind::Email;
    QString deviceId; // device accounts only
    QString displayName;
    QString authProvider;
    Preferences preferences;
};
