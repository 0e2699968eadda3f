#pragma once

#include "api/windows_update.h"

#include <qcoro/qcorotask.h>

#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <optional>

// Finds out whether a newer Windows build has been published: reads the manifest that the
// backend's web server offers beside the API and compares its version with the running one.
// Each check has an HTTP client of its own (no API envelope, token or base path) and leaves
// nothing behind; nothing is logged.
class UpdateChecker final
{
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{6000};
    static constexpr std::chrono::milliseconds kWaitLimit{8000};

    // The version the preferences page shows; the executable's build number plays no part.
    static QString runningVersion();

    // origin: scheme, host and port of the backend without a trailing slash; tls: the TLS
    // settings the program trusts the backend with (the API client's, with any extra CA
    // certificates of the deployment). Completes with the announced build when it is newer
    // than the running one, with nothing when it is not. Fails only with UpdateCheckException.
    // connectTimeout bounds the connection; waitLimit bounds the wait for the response head
    // and, counted afresh, the wait for the body.
    static QCoro::Task<std::optional<WindowsUpdate>> checkWindowsUpdate(
        QString origin, QSslConfiguration tls = QSslConfiguration::defaultConfiguration(),
        std::chrono::milliseconds connectTimeout = kConnectTimeout, std::chrono::milliseconds waitLimit = kWaitLimit);

    // The message of a check that failed for a reason of its own (not the network's or the
    // manifest's).
    static QString failedMessage();
};
