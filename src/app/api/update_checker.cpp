#include "api/update_checker.h"

#include "api/api_client.h"
#include "api/reply_body_reader.h"
#include "api/request_phase_timer.h"
#include "api/socket_errors.h"
#include "api/update_check_exception.h"
#include "core/strict_utf8.h"
#include "tidewell_version.h"

#include <qcoro/qcorosignal.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

const QString kManifestPath = QStringLiteral("/download/windows-version.json");
// A manifest is a few hundred bytes; anything much longer is not one.
constexpr qint64 kMaxManifestBytes = 64 * 1024;

const QString kTimedOut = QStringLiteral("连接更新服务器超时，请稍后再试");
const QString kUnreachable = QStringLiteral("暂时连不上更新服务器，请检查网络");
const QString kMalformed = QStringLiteral("更新清单格式异常");
const QString kFailed = QStringLiteral("检查更新失败，请稍后再试");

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

// One entry per dotted part, empty parts included: the digits of a whole number without
// leading zeros, anything else as "" (that is, 0). Kept as digits, numbers of any length
// compare exactly.
QStringList versionNumbers(const QString &version)
{
    QStringList numbers = version.split(u'.');
    for (QString &part : numbers) {
        const bool whole = !part.isEmpty()
                           && std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!whole) {
            part.clear();
            continue;
        }
        qsizetype zeros = 0;
        while (zeros < part.size() && part[zeros] == u'0')
            ++zeros;
        part.remove(0, zeros);
    }
    return numbers;
}

int compareNumbers(const QString &left, const QString &right)
{
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// -1, 0 or +1 as remote is lower than, equal to or higher than the running version. A missing
// position counts as 0.
int compare(const QString &remote)
{
    const QStringList theirs = versionNumbers(remote);
    const QStringList ours = versionNumbers(UpdateChecker::runningVersion());
    const qsizetype length = std::max(theirs.size(), ours.size());
    for (qsizetype i = 0; i < length; ++i) {
        const int order = compareNumbers(theirs.value(i), ours.value(i));
        if (order != 0)
            return order;
    }
    return 0;
}

// Missing and null read as empty text; a value of another JSON type is a fault of the manifest
// that people cannot act on.
QString manifestText(const QJsonObject &manifest, const QString &key)
{
    const QJsonValue value = manifest.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw UpdateCheckException(kFailed);
    return value.toString();
}

std::optional<WindowsUpdate> readManifest(const QByteArray &body)
{
    if (!StrictUtf8::isValid(std::string_view(body.constData(), std::size_t(body.size()))))
        throw UpdateCheckException(kMalformed);
    // Qt's parser would skip a byte order mark; JSON text has none.
    if (body.startsWith("\xEF\xBB\xBF"))
        throw UpdateCheckException(kMalformed);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw UpdateCheckException(kMalformed);

    const QJsonObject manifest = document.object();
    const QString version = manifestText(manifest, QStringLiteral("version"));
    const QString url = manifestText(manifest, QStringLiteral("url"));
    if (version.isEmpty() || url.isEmpty())
        throw UpdateCheckException(kMalformed);
    // The download button opens this address: only one over https, with a host.
    const QUrl download(url, QUrl::StrictMode);
    if (!download.isValid() || download.scheme() != QLatin1String("https") || download.host().isEmpty())
        throw UpdateCheckException(kMalformed);
    if (compare(version) <= 0)
        return std::nullopt;
    // Notes are read only for a newer build: a broken value elsewhere does not matter.
    return WindowsUpdate(version, url, manifestText(manifest, QStringLiteral("notes")));
}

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
        throw UpdateCheckException(kMalformed);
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
        throw UpdateCheckException(isSocketLevel(error) ? kUnreachable : kFailed);
    if (!status.isValid())
        throw UpdateCheckException(kFailed);
    co_return body.take();
}

} // namespace

QString UpdateChecker::runningVersion()
{
    return QStringLiteral(TIDEWELL_VERSION);
}

QString UpdateChecker::failedMessage()
{
    return kFailed;
}

QCoro::Task<std::optional<WindowsUpdate>> UpdateChecker::checkWindowsUpdate(
    QString origin, QSslConfiguration tls, std::chrono::milliseconds connectTimeout,
    std::chrono::milliseconds waitLimit)
{
    try {
        const QUrl url(origin + kManifestPath, QUrl::StrictMode);
        if (!url.isValid())
            throw UpdateCheckException(kMalformed);
        const QByteArray body = co_await fetchManifest(url, std::move(tls), connectTimeout, waitLimit);
        co_return readManifest(body);
    } catch (const UpdateCheckException &) {
        throw;
    } catch (...) {
        throw UpdateCheckException(kFailed);
    }
}
