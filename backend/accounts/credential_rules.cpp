#include "accounts/credential_rules.h"

#include "messages.h"

#include <QRegularExpression>

// Every pattern is anchored at the true start and end of the text (\A...\z): with "^...$"
// a value followed by a newline would still pass, since "$" also matches before a final "\n".
std::optional<QString> CredentialRules::deviceToken(const QString &value)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{32,64}")));
    if (!pattern.match(value).hasMatch())
        return Messages::deviceIdFormat;
    return std::nullopt;
}

std::optional<QString> CredentialRules::email(const QString &value)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s.]+")));
    if (value.size() > 254 || !pattern.match(value).hasMatch())
        return Messages::emailFormat;
    return std::nullopt;
}

std::optional<QString> CredentialRules::newPassword(const QString &value)
{
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (value.size() > 128)
        return Messages::passwordTooLong;
    if (value.size() < 8 || !letter.match(value).hasMatch() || !digit.match(value).hasMatch())
        return Messages::passwordRule;
    return std::nullopt;
}

std::optional<QString> CredentialRules::displayName(const QString &value)
{
    if (value.size() > 32)
        return Messages::displayNameTooLong;
    return std::nullopt;
}

QString CredentialRules::normalizedEmail(const QString &value)
{
    return value.trimmed().toLower();
}
