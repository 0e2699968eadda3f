#pragma once

#include <QString>

class Router;
struct ApiRequest;
class ApiResponse;

// The update manifest at the origin, outside /api/v1 and without envelope:
// GET /download/windows-version.json, plus a stand-in page for the download it names.
class DownloadController final
{
public:
    explicit DownloadController(QString manifestVersion);

    void registerRoutes(Router &router);
    // The origin the download address starts with, known once the server listens.
    void setOrigin(const QString &origin) { m_origin = origin; }

    ApiResponse manifest(const ApiRequest &request) const;
    ApiResponse installer(const ApiRequest &request) const;

private:
    QString m_version;
    QString m_origin;
};
