#pragma once

#include <QFuture>
#include <QString>

class HashWorker;

// Hashes of device secrets. A device secret is 256 random bits made by the program, so a fast
// hash (SHA-256, "sha256$<hex>") keeps it as safe as a slow one; a password hash would cost
// the service about 0.2 s and 64 MiB at every start of every installation. Argon2id hashes
// that older databases hold for device accounts are still accepted.
class DeviceSecretHasher final
{
public:
    explicit DeviceSecretHasher(HashWorker &worker)
        : m_worker(worker)
    {}

    static QString hash(const QString &secret);
    // Finished at once for the SHA-256 form; the older Argon2id form is checked on the worker.
    QFuture<bool> verify(const QString &storedHash, const QString &secret) const;
    // False for the older Argon2id form, which is replaced after the next good sign-in.
    static bool isCurrent(const QString &storedHash);

private:
    HashWorker &m_worker;
};
