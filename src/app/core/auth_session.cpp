#include "core/auth_session.h"

AuthSession::AuthSession(QString token, QString userId, QString email)
    : m_token(std::move(token))
    , m_userId(std::move(userId))
    , m_email(std::move(email))
{}

AuthSession AuthSession::copyWith(const QString &email) const
{
    return AuthSession(m_token, m_userId, email);
}

QString AuthSession::toString() const
{
    return QStringLiteral("AuthSession(userId=") + m_userId + QStringLiteral(", email=") + m_email + QLatin1Char(')');
}

OrderedJsonObject AuthSession::toJson() const
{
    return OrderedJsonObject()
        .insert(QStringLiteral("version"), 1)
        .insert(QStringLiteral("token"), m_token)
        .insert(QStringLiteral("user_id"), m_userId)
        .insert(QStringLiteral("email"), m_email);
}
