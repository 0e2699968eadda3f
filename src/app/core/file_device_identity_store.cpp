#include "core/file_device_identity_store.h"

#include "core/atomic_file_writer.h"
#include "core/data_dir.h"
#include "core/json_file.h"
#include "core/tidewell_exception.h"

#include <QLockFile>

namespace {
// Making an identity takes a moment; a lock older than this was left by a program that died.
constexpr int kStaleLockMs = 30000;
// Another program of the user's holds the lock only while it writes a small file.
constexpr int kLockWaitMs = 5000;
} // namespace

FileDeviceIdentityStore::FileDeviceIdentityStore(QString directory)
    : m_directory(std::move(directory))
{}

QString FileDeviceIdentityStore::file() const
{
    return DataDir::filePath(m_directory, QStringLiteral("device_identity.json"));
}

QCoro::Task<std::optional<DeviceIdentity>> FileDeviceIdentityStore::load()
{
    co_return read();
}

std::optional<DeviceIdentity> FileDeviceIdentityStore::read() const
{
    const std::optional<QJsonObject> json = JsonFile::readObject(file());
    if (!json)
        return std::nullopt;
    try {
        const DeviceIdentity identity = DeviceIdentity::fromJson(*json);
        if (identity.isValid())
            return identity;
    } catch (const FormatException &) {}
    return std::nullopt;
}

// The body runs to its end before the first suspension, so the reference is used only while the
// caller's argument is alive.
QCoro::Task<void> FileDeviceIdentityStore::save(const DeviceIdentity &identity)
{
    AtomicFileWriter::write(file(), identity.toJson().toCompactJson());
    co_return;
}

// The body runs to its end before the first suspension.
QCoro::Task<DeviceIdentity> FileDeviceIdentityStore::loadOrCreate()
{
    DataDir::ensureExists(m_directory);
    QLockFile lock(DataDir::filePath(m_directory, QStringLiteral("device_identity.lock")));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs))
        throw FileSystemException(QStringLiteral("Cannot lock %1").arg(file()));
    // Looked for again under the lock: another program may have made it just now.
    if (std::optional<DeviceIdentity> stored = co_await load())
        co_return *stored;
    const DeviceIdentity identity = DeviceIdentity::generate();
    co_await save(identity);
    co_return identity;
}
