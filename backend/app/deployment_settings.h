#pragma once

#include <QString>

// The deployment settings that the service shares with the program: a compact JSON object
// with backend_origin, device_account_domain, legacy_device_email, legacy_device_password and
// extra_ca_file. The service reads the device domain and the legacy shared account from it.
struct DeploymentSettings
{
    QString deviceAccountDomain;
    QString legacyDeviceEmail; // trimmed and lower-cased
    QString legacyDevicePassword; // never logged or shown

    // Throws std::runtime_error naming the file and the key at fault (never a value).
    static DeploymentSettings load(const QString &path);
};
