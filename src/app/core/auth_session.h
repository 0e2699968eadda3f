#pragma once

#include "core/ordered_json.h"

#include <QString>

// The signed-in session of an e-mail account. Immutable.
class AuthSession final
{
public:
    AuthSession(QString token, QString userId, QString email);

    QString token() const { return m_token; }
    QString userId() const { return m_userId; }
    QString email() const { return m_email; }

    AuthSession copyWith(const QString &email) const;

    // Shows user id and e-mail address, never the token.
    QString toString() const;

    // The plain form: version 1, token, user_id, email, in this order. The session file is
    // written in another form that keeps the token protected (FileAuthSessionStore).
    OrderedJsonObject toJson() const;

    friend bool operator==(const AuthSession &, const AuthSession &) = default;

private:
    QString m_token;
    QString m_userId;
    QString m_email;
};
