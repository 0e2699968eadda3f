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
};
