// FileDeviceIdentityStore::load on an arbitrary device_identity.json.
#include "core/file_device_identity_store.h"
#include "scratch_folder.h"
#include "fuzz_check.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

namespace {

ScratchFolder *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    folder = startFileHarness(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FUZZ_CHECK(folder->write(QStringLiteral("device_identity.json"), data, size));
    FileDeviceIdentityStore store(folder->readFolder());
    const std::optional<DeviceIdentity> identity = QCoro::waitFor(store.load());
    if (!identity)
        return 0;

    // Only a valid identity is ever handed out, and its text form shows neither part.
    FUZZ_CHECK(identity->isValid());
    const DeviceIdentity other(QString(identity->deviceId().size(), u'x'),
                               QString(identity->deviceSecret().size(), u'y'), identity->migrationPending());
    FUZZ_CHECK(identity->toString() == other.toString());

    // What is written is read back unchanged, directly and through a saved file.
    const QJsonObject written = QJsonDocument::fromJson(identity->toJson().toCompactJson()).object();
    FUZZ_CHECK(DeviceIdentity::fromJson(written) == *identity);
    FileDeviceIdentityStore saved(folder->savedFolder());
    QCoro::waitFor(saved.save(*identity));
    FUZZ_CHECK(QCoro::waitFor(saved.load()) == identity);
    return 0;
}
