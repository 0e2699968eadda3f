#pragma once

#include <QString>

#include <cstddef>

// Argon2id password hashes through libsodium (crypto_pwhash_str), in the self-describing
// "$argon2id$..." form that holds salt and limits.
class PasswordHasher final
{
public:
    struct Cost
    {
        unsigned long long opsLimit;
        std::size_t memLimit;
    };
    // libsodium's interactive limits: the service's setting.
    static Cost interactive();
    // The least work libsodium allows: for throwaway data only (tests, benchmarks).
    static Cost minimal();

    explicit PasswordHasher(Cost cost = interactive());

    QString hash(const QString &password) const;
    bool verify(const QString &hash, const QString &password) const;
    // True when the hash was made with other limits than the current ones.
    bool needsRehash(const QString &hash) const;

private:
    Cost m_cost;
};
