#pragma once

#include "tidewell_version.h"

#include "accounts/registration_throttle.h"
#include "accounts/sign_in_throttle.h"
#include "app/deployment_settings.h"
#include "app/windows_installer.h"
#include "server/connection_limits.h"
#include "service_clock.h"
#include "store/password_hasher.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Everything a BackendService is made from. Tests set the clock and the data folder.
struct ServiceConfig
{
    QString dataDir;
    DeploymentSettings deployment;
    std::optional<QDate> today;
    QString manifestVersion = QStringLiteral(TIDEWELL_VERSION);
    std::optional<WindowsInstaller> windowsInstaller; // served under /download/ when given
    ServiceClock::NowFunction now;
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    PasswordHasher::Cost hashCost = PasswordHasher::interactive();
    QString seedDirectory = QStringLiteral(":/seed");
    int maxTopics = 20;
    // /__faults and the faults it sets up exist only when this is on (--fault-injection); its
    // admin token is written to dataDir/fault-admin-token.
    bool faultInjection = false;
    ConnectionLimits connectionLimits;
    SignInThrottle::Limits signInLimits;
    RegistrationThrottle::Limits registrationLimits;
    // Runs on the hash worker's thread at the start of every password hash or check: tests
    // hold one there to see the service go on meanwhile.
    std::function<void()> beforeHashing;
};
