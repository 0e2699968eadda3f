#include "core/file_device_identity_store.h"

#include "core/atomic_file_writer.h"
#include "core/data_dir.h"
#include "core/json_file.h"
#include "core/tidewell_exception.h"

FileDeviceIdentityStore::FileDeviceIdentityStore(QString directory)
    : m_directory(std::move(directory))
{
}

QString FileDeviceIdentityStore::file() const
{
    return DataDir::filePath(m_directory, QStringLiteral("device_identity.json"));
}

QCoro::Task<std::optional<DeviceIdentity>> FileDeviceIdentityStore::load()
{
    const std::optional<QJsonObject> json = JsonFile::readObject(file());
    if (!json)
        co_return std::nullopt;
    try {
        const DeviceIdentity identity = DeviceIdentity::fromJson(*json);
        if (identity.isValid())
            co_return identity;
    } catch (const FormatException &) {
    }
    co_return std::nullopt;
}

// The body runs to its end before the first suspension, so the reference is used only while the
// caller's argument is alive.
QCoro::Task<void> FileDeviceIdentityStore::save(const DeviceIdentity &identity)
{
    AtomicFileWriter::write(file(), identity.toJson().toCompactJson());
    co_return;
}
