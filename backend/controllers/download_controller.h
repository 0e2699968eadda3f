#pragma once

#include "app/windows_installer.h"

#include <QString>

#include <optional>

class Router;
struct ApiRequest;
class ApiResponse;

// The update manifest at the origin, outside /api/v1 and without envelope:
// GET /download/windows-version.json, and the download it names: the installer the service
// was given, else a stand-in page.
class DownloadController final
{
public:
    DownloadController(QString manifestVersion, std::optional<WindowsInstaller> installer);

    void registerRoutes(Router &router);
    // The origin the download address starts with, known once the server listens.
    void setOrigin(const QString &origin) { m_origin = origin; }

    ApiResponse manifest(const ApiRequest &request) const;
    ApiResponse installer(const ApiRequest &request) const;

private:
    QString downloadName() const;

    QString m_version;
    std::optional<WindowsInstaller> m_installer;
    QString m_origin;
};
