#pragma once

#include <QString>

// Identifiers and secrets from libsodium's system random source.
namespace RandomIds {
// A bearer token: 32 random bytes, Base64url without padding (43 characters).
QString token();
// A record id: prefix followed by 16 random bytes in lower-case hex.
QString id(const QString &prefix);
} // namespace RandomIds
