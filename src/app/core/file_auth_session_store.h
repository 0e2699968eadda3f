#pragma once

#include "core/auth_session_store.h"

#include <QString>

// auth_session.json in the given folder, with the token protected for the current user
// (WindowsDpapi). Holds nothing but the folder's path.
class FileAuthSessionStore final : public AuthSessionStore
{
public:
    explicit FileAuthSessionStore(QString directory);

    QString file() const;

    // Reads the protected token_cipher and, failing that, the plain token of older files.
    QCoro::Task<std::optional<AuthSession>> load() override;
    // The same, on the calling thread (the start reads it on a worker).
    std::optional<AuthSession> read() const;

    // Writes version 2: user_id, email and token_cipher. When the token cannot be protected the
    // file holds no token at all, never the plain one, and restores no session.
    QCoro::Task<void> save(const AuthSession &session) override;

    QCoro::Task<void> clear() override;

private:
    QString m_directory;
};
