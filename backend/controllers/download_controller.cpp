#include "controllers/download_controller.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/router.h"

#include <QJsonObject>

namespace {
const QString installerPrefix = QStringLiteral("tidewell-setup-");
}

DownloadController::DownloadController(QString manifestVersion, std::optional<WindowsInstaller> installer)
    : m_version(std::move(manifestVersion))
    , m_installer(std::move(installer))
{}

QString DownloadController::downloadName() const
{
    return m_installer ? m_installer->fileName : installerPrefix + m_version + QStringLiteral(".exe");
}

void DownloadController::registerRoutes(Router &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/download/windows-version.json"),
               [this](const ApiRequest &r) { return manifest(r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/download/{file}"),
               [this](const ApiRequest &r) { return installer(r); });
}

ApiResponse DownloadController::manifest(const ApiRequest &) const
{
    return ApiResponse::json(QJsonObject{
        {QStringLiteral("version"), m_version},
        {QStringLiteral("url"), QString(m_origin + QStringLiteral("/download/") + downloadName())},
        {QStringLiteral("notes"), QStringLiteral("· 日报卡片显示更多信源信息\n· 历史日报加载更快\n· 修复若干已知问题")},
    });
}

ApiResponse DownloadController::installer(const ApiRequest &request) const
{
    const QString file = request.pathArgs.at(0);
    if (m_installer) {
        if (file != m_installer->fileName)
            throw ApiError::notFound(Messages::routeNotFound);
        ApiResponse response(200, QByteArrayLiteral("application/vnd.microsoft.portable-executable"),
                             m_installer->bytes);
        response.addHeader(QByteArrayLiteral("Content-Disposition"),
                           QByteArrayLiteral("attachment; filename=\"") + file.toLatin1() + QByteArrayLiteral("\""));
        return response;
    }
    if (!file.startsWith(installerPrefix) || !file.endsWith(QLatin1String(".exe")))
        throw ApiError::notFound(Messages::routeNotFound);
    // This stand-in service hosts no installer; a person who follows the link learns that.
    const QByteArray page
        = QStringLiteral("<!doctype html><html lang=\"zh-CN\"><meta charset=\"utf-8\"><title>Tidewell 下载</title>"
                         "<body><h1>Tidewell %1</h1><p>这是开发用的替身服务，没有真实的安装包。</p></body></html>")
              .arg(m_version.toHtmlEscaped())
              .toUtf8();
    return ApiResponse(200, QByteArrayLiteral("text/html; charset=utf-8"), page);
}
