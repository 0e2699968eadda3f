#pragma once

#include "core/device_identity.h"

#include <qcoro/qcorotask.h>

#include <optional>

class DeviceIdentityStore
{
public:
    virtual ~DeviceIdentityStore() = default;

    // The stored identity, or none when there is none or it cannot be read. Never fails.
    virtual QCoro::Task<std::optional<DeviceIdentity>> load() = 0;

    // Throws FileSystemException when the identity cannot be written.
    virtual QCoro::Task<void> save(const DeviceIdentity &identity) = 0;

    // The stored identity; when there is none, a new one, stored while no other program can
    // make one at the same time (so that two programs starting together share one identity).
    // Throws FileSystemException when a new one cannot be written.
    virtual QCoro::Task<DeviceIdentity> loadOrCreate() = 0;
};
