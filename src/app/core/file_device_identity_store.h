#pragma once

#include "core/device_identity_store.h"

#include <QString>

// device_identity.json in the given folder. Holds nothing but the folder's path.
class FileDeviceIdentityStore final : public DeviceIdentityStore
{
public:
    explicit FileDeviceIdentityStore(QString directory);

    QString file() const;

    // None for a missing file, unreadable or malformed JSON, a rejected record or an identity
    // that is not valid.
    QCoro::Task<std::optional<DeviceIdentity>> load() override;
    // The same, on the calling thread (the start reads it on a worker).
    std::optional<DeviceIdentity> read() const;
    QCoro::Task<void> save(const DeviceIdentity &identity) override;
    // Holds device_identity.lock in the folder while it looks and makes one.
    QCoro::Task<DeviceIdentity> loadOrCreate() override;

private:
    QString m_directory;
};
