#pragma once

#include "core/auth_session.h"

#include <qcoro/qcorotask.h>

#include <optional>

class AuthSessionStore
{
public:
    virtual ~AuthSessionStore() = default;

    // The stored session, or none when there is none or it cannot be read or its token cannot
    // be recovered. Never fails.
    virtual QCoro::Task<std::optional<AuthSession>> load() = 0;

    // Throws FileSystemException when the session cannot be written.
    virtual QCoro::Task<void> save(const AuthSession &session) = 0;

    // Deletes the stored session if there is one. Throws FileSystemException when it cannot.
    virtual QCoro::Task<void> clear() = 0;
};
