#include "api/update_checker.h"

#include "api/api_client.h"
#include "api/reply_body_reader.h"
#include "api/request_phase_timer.h"
#include "api/socket_errors.h"
#include "api/update_check_exception.h"
#include "api/update_manifest.h"
#include "tidewell_version.h"

#include <qcoro/qcorosignal.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

const QString kManifestPath = QStringLiteral("/download/windows-version.json");
// A manifest is a few hundred bytes; anything much longer is not one.
constexpr qint64 kMaxManifestBytes = 64 * 1024;

const QString kTimedOut = QStringLiteral("连接更新服务器超时，请稍后再试");
const QString kUnreachable = QStringLiteral("暂时连不上更新服务器，请检查网络");

UpdateCheckException unavailable(int status)
{
    return UpdateCheckException(QStringLiteral("更新清单不可用（HTTP %1）").arg(status));
}

// The client of one check goes once control is back in the event loop: the reply may still be
// delivering its finished signal. Its idle connections close with it.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// A reply still running when the check ends is aborted first, which drops its connection.
struct AbortingDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
};

// The body of a 200 answer for url, with a client of its own that is closed on every way out.
QCoro::Task<QByteArray> fetchManifest(QUrl url, QSslConfiguration tls, std::chrono::milliseconds connectTimeout,
                                      std::chrono::milliseconds waitLimit)
{
    using Phase = RequestPhaseTimer::Phase;

    std::unique_ptr<QNetworkAccessManager, LaterDeleter> http(ApiClient::httpClientFactory()());
    // Never to another origin. Certificates are always checked.
    http->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setRawHeader("accept", "application/json");
    // HTTP/1.1, as the API client asks: under HTTP/2 no "request sent" arrives, and a slow
    // head would read as a connection that never opened.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    std::unique_ptr<QNetworkReply, AbortingDeleter> reply(http->get(request));
    ReplyBodyReader body(*reply, kMaxManifestBytes);

    // Head and body each get waitLimit; the connection has a shorter limit of its own.
    RequestPhaseTimer phases(reply.get(), waitLimit);
    bool connectTimedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, [&] {
        if (phases.phase() == Phase::Open) {
            connectTimedOut = true;
            reply->abort();
        }
    });
    connectTimer.start(connectTimeout);

    // Any final status but 200 ends the check as soon as the head is in, without the body.
    // Redirects are left to Qt's policy and judged once the reply has finished.
    std::optional<int> refusedStatus;
    QObject headWatch;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &headWatch, [&] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || status.toInt() == 200 || (status.toInt() >= 300 && status.toInt() < 400))
            return;
        refusedStatus = status.toInt();
        reply->abort();
    });

    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);

    if (body.tooLarge())
        throw UpdateCheckException(UpdateManifest::malformedMessage());
    if (connectTimedOut || phases.timedOutIn() == Phase::Open)
        throw UpdateCheckException(kUnreachable);
    if (phases.timedOutIn())
        throw UpdateCheckException(kTimedOut);
    if (refusedStatus)
        throw unavailable(*refusedStatus);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        throw unavailable(status.toInt());
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError)
        throw UpdateCheckException(isSocketLevel(error) ? kUnreachable : UpdateManifest::failedMessage());
    if (!status.isValid())
        throw UpdateCheckException(UpdateManifest::failedMessage());
    co_return body.take();
}

} // namespace

QString UpdateChecker::runningVersion()
{
    return QStringLiteral(TIDEWELL_VERSION);
}

QString UpdateChecker::failedMessage()
{
    return UpdateManifest::failedMessage();
}

QCoro::Task<std::optional<WindowsUpdate>> UpdateChecker::checkWindowsUpdate(QString origin, QSslConfiguration tls,
                                                                            std::chrono::milliseconds connectTimeout,
                                                                            std::chrono::milliseconds waitLimit)
{
    try {
        const QUrl url(origin + kManifestPath, QUrl::StrictMode);
        if (!url.isValid())
            throw UpdateCheckException(UpdateManifest::malformedMessage());
        const QByteArray body = co_await fetchManifest(url, std::move(tls), connectTimeout, waitLimit);
        co_return UpdateManifest::read(body, runningVersion());
    } catch (const UpdateCheckException &) {
        throw;
    } catch (...) {
        throw UpdateCheckException(UpdateManifest::failedMessage());
    }
}
