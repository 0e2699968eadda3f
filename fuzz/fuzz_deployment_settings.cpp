// DeploymentSettings::load on an arbitrary settings file.
#include "api/deployment_settings.h"
#include "fuzz_check.h"
#include "scratch_folder.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

ScratchFolder *folder = nullptr;

bool isTrimmedText(const QString &text)
{
    return !text.isEmpty() && text == text.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    folder = startFileHarness(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FUZZ_CHECK(folder->write(QStringLiteral("deployment.json"), data, size));
    const QString path = folder->readPath(QStringLiteral("deployment.json"));

    DeploymentSettings settings;
    try {
        settings = DeploymentSettings::load(path);
    } catch (const DeploymentSettingsException &error) {
        FUZZ_CHECK(!error.message().isEmpty());
        return 0;
    }

    // An origin is scheme, host and port only, and plain http stays on this machine.
    FUZZ_CHECK(!settings.backendOrigin.endsWith(u'/'));
    const QUrl origin(settings.backendOrigin, QUrl::StrictMode);
    FUZZ_CHECK(origin.isValid() && !origin.host().isEmpty() && origin.path().isEmpty());
    FUZZ_CHECK(!origin.hasQuery() && !origin.hasFragment() && origin.userInfo().isEmpty());
    if (origin.scheme() != QStringLiteral("https")) {
        FUZZ_CHECK(origin.scheme() == QStringLiteral("http"));
        const QHostAddress address(origin.host());
        FUZZ_CHECK(origin.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
                   || address.isLoopback());
    }
    FUZZ_CHECK(settings.apiBaseUrl() == settings.backendOrigin + QStringLiteral("/api/v1"));

    FUZZ_CHECK(isTrimmedText(settings.deviceAccountDomain));
    FUZZ_CHECK(isTrimmedText(settings.legacyDeviceEmail));
    FUZZ_CHECK(!settings.legacyDevicePassword.trimmed().isEmpty());
    FUZZ_CHECK(settings.extraCaFile.isEmpty() || QFileInfo(settings.extraCaFile).isAbsolute());
    return 0;
}
