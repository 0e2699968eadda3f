#pragma once

#include <QString>

#include <optional>

// The checks on what people and devices send when signing in. Each gives the reason to show
// for a refused value, or none.
namespace CredentialRules {
// 32 to 64 characters from letters, digits, "_" and "-" (device id and device secret).
std::optional<QString> deviceToken(const QString &value);
// Something@something.something without blanks; the address is expected trimmed and lower-cased.
std::optional<QString> email(const QString &value);
// 8 to 128 characters with at least one ASCII letter and one ASCII digit.
std::optional<QString> newPassword(const QString &value);
std::optional<QString> displayName(const QString &value);
// The address as the service keeps it: trimmed and lower-cased.
QString normalizedEmail(const QString &value);
} // namespace CredentialRules
