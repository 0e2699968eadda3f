#include "api/api_client.h"

#include "api/api_exception.h"
#include "api/deployment_settings.h"
#include "api/network_exception.h"
#include "api/reply_body_reader.h"
#include "api/request_phase_timer.h"
#include "api/exchange_outcome.h"
#include "api/one_shot_upload_device.h"
#include "api/response_envelope.h"
#include "api/transport_exception.h"
#include "api/unknown_outcome_exception.h"
#include "core/signal_or_destroyed.h"
#include "startup_mark.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QStringDecoder>

#include <memory>

namespace {

const QString kApiSuffix = QStringLiteral("/api/v1");
// Reading this much JSON takes the window's thread more than a frame.
constexpr qsizetype kBackgroundDecodeBytes = 256 * 1024;

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

// The body as strict UTF-8, whatever charset the response declares. A byte order mark is
// kept as a character, like any other.
QString decodeStrictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw TransportException(QStringLiteral("response body is not valid UTF-8"));
    return text;
}

} // namespace

ApiClient::HttpClientFactory &ApiClient::httpClientFactory()
{
    static HttpClientFactory factory = [] { return new QNetworkAccessManager; };
    return factory;
}

ApiClient::ApiClient(QString baseUrl, std::chrono::milliseconds timeout, ExtraCaCertificates extraCaCertificates,
                     QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_timeout(timeout)
    , m_extraCaCertificates(std::move(extraCaCertificates))
    , m_http(httpClientFactory()())
    , m_backgroundWork(new QObject(this))
{
    m_http->setParent(this);
    if (!m_extraCaCertificates.isEmpty()) {
        m_extraCaWatcher = new QFutureWatcher<ExtraCaCertificates::Outcome>(this);
        m_extraCaWatcher->setFuture(m_extraCaCertificates.outcome());
    }
}

ApiClient::~ApiClient()
{
    dispose();
}

QString ApiClient::origin() const
{
    if (m_baseUrl.endsWith(kApiSuffix))
        return m_baseUrl.chopped(kApiSuffix.size());
    return m_baseUrl;
}

void ApiClient::dispose()
{
    m_disposed = true;
    const QSet<QNetworkReply *> running = std::exchange(m_running, {});
    for (QNetworkReply *reply : running)
        reply->abort();
    // Conversions under way resume their callers now, without a result.
    delete std::exchange(m_backgroundWork, nullptr);
    // Requests waiting for the extra certificates go on at once and find the client closed.
    if (m_extraCaWatcher && !m_extraCaWatcher->isFinished())
        Q_EMIT m_extraCaWatcher->finished();
}

QCoro::Task<QSslConfiguration> ApiClient::tlsConfiguration()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!m_extraCaWatcher)
        co_return tls;
    // dispose() fires the watcher while the client still exists; false: it went without firing.
    if (!m_extraCaWatcher->isFinished() && !co_await SignalOrDestroyed(m_extraCaWatcher, &QFutureWatcherBase::finished))
        throw TransportException(QStringLiteral("the client has been closed"));
    if (m_disposed)
        throw TransportException(QStringLiteral("the client has been closed"));
    const ExtraCaCertificates::Outcome outcome = m_extraCaCertificates.outcome().result();
    if (!outcome.error.isEmpty())
        throw DeploymentSettingsException(outcome.error);
    tls.addCaCertificates(outcome.certificates);
    co_return tls;
}

QCoro::Task<QJsonObject> ApiClient::request(QString method, QString path, RequestOptions options)
{
    const QJsonValue data = co_await requestData(std::move(method), std::move(path), std::move(options));
    if (data.isObject())
        co_return data.toObject();
    co_return QJsonObject{{QStringLiteral("value"), data.isUndefined() ? QJsonValue() : data}};
}

QCoro::Task<QList<QJsonObject>> ApiClient::requestList(QString method, QString path)
{
    const QJsonValue data = co_await requestData(std::move(method), std::move(path), RequestOptions());
    QList<QJsonObject> objects;
    const QJsonArray array = data.toArray();
    for (const QJsonValue &element : array) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    co_return objects;
}

QCoro::Task<QJsonValue> ApiClient::requestData(QString method, QString path, RequestOptions options)
{
    if (options.requiresAuth && !hasToken() && m_sessionProvider) {
        QPointer<ApiClient> self(this);
        const SessionProvider provider = m_sessionProvider; // kept alive while it runs
        co_await provider();
        if (!self || self->m_disposed)
            throw TransportException(QStringLiteral("the client has been closed"));
    }
    if (options.requiresAuth && !hasToken())
        throw ApiException(QStringLiteral("尚未登录"), 0, 401);

    const bool oneShot = method == QLatin1String("POST") && !options.mayResend;
    const RawResponse response = co_await exchange(std::move(method), std::move(path), std::move(options.body),
                                                   oneShot);
    const auto decode = [body = response.body, status = response.status] {
        return ResponseEnvelope::decode(decodeStrictUtf8(body), status);
    };
    // A long answer (a brief of thousands of items) is read off the window's thread; the wait
    // ends with the client, so nothing below runs for a client that is gone.
    QJsonObject envelope;
    if (response.body.size() >= kBackgroundDecodeBytes) {
        QCoro::Task<QJsonObject> decoding = inBackground(decode);
        envelope = co_await std::move(decoding);
    } else {
        envelope = decode();
    }
    const int code = ResponseEnvelope::code(envelope);
    if (response.status < 400 && code == 0)
        co_return envelope.value(QStringLiteral("data"));

    const ApiException error(ResponseEnvelope::describeError(envelope), code, response.status);
    // A 401 for a token that has been replaced meanwhile says nothing about the one in force.
    const bool staleToken = response.sentToken != m_token;
    if (response.status == 401 && options.notifyUnauthorized && options.requiresAuth && hasToken() && !staleToken
        && !m_handlingUnauthorized && m_onUnauthorized)
        co_await runUnauthorizedCallback();
    throw error;
}

QCoro::Task<void> ApiClient::runUnauthorizedCallback()
{
    QPointer<ApiClient> self(this);
    m_handlingUnauthorized = true;
    try {
        co_await m_onUnauthorized();
    } catch (...) {
        if (self)
            self->m_handlingUnauthorized = false;
        throw;
    }
    if (self)
        self->m_handlingUnauthorized = false;
}

QCoro::Task<ApiClient::RawResponse> ApiClient::exchange(QString method, QString path,
                                                        std::optional<OrderedJsonObject> body, bool oneShot)
{
    if (m_disposed)
        throw TransportException(QStringLiteral("the client has been closed"));

    QNetworkRequest request(QUrl(m_baseUrl + path));
    // A redirect to another origin would take the token and the body (secrets, passwords)
    // with it: only the backend's own origin is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // HTTP/1.1 only: over HTTP/2 Qt reports no "request sent", so the connection wait and the
    // wait for the head could not be told apart (a slow head would read as "not connected").
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_extraCaWatcher) {
        const QSslConfiguration tls = co_await tlsConfiguration();
        request.setSslConfiguration(tls);
    }
    request.setRawHeader("accept", "application/json");
    RawResponse response;
    response.sentToken = m_token;
    if (hasToken())
        request.setRawHeader("authorization", "Bearer " + m_token->toUtf8());
    QByteArray bytes;
    if (body) {
        bytes = body->toCompactJson();
        request.setRawHeader("content-type", "application/json; charset=utf-8");
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    }

    // Without a body no upload device may be passed: Qt then never reports the request as sent.
    // A body that must not be sent twice goes through a device Qt cannot rewind; streamed
    // (not buffered by Qt first, which would make it rewindable again).
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (body && oneShot) {
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *upload = new OneShotUploadDevice(bytes);
        reply.reset(m_http->sendCustomRequest(request, method.toLatin1(), upload));
        upload->setParent(reply.get());
    } else if (body) {
        reply.reset(m_http->sendCustomRequest(request, method.toLatin1(), bytes));
    } else {
        reply.reset(m_http->sendCustomRequest(request, method.toLatin1()));
    }
    m_running.insert(reply.get());
    TIDEWELL_STARTUP_MARK("request sent") << method << path.section(QLatin1Char('?'), 0, 0);
    RequestPhaseTimer phases(reply.get(), m_timeout);
    // A body past the limit, declared or arriving, ends the request at once.
    ReplyBodyReader bodyReader(*reply, m_maxResponseBytes);
    // Resumes from dispose()'s abort too, while the client still exists; false only when the
    // reply went without finishing.
    if (!reply->isFinished() && !co_await SignalOrDestroyed(reply.get(), &QNetworkReply::finished))
        throw TransportException(QStringLiteral("the request was dropped"));
    m_running.remove(reply.get());
    TIDEWELL_STARTUP_MARK("response read") << method << path.section(QLatin1Char('?'), 0, 0);

    ExchangeFacts facts;
    facts.phase = phases.phase();
    facts.timedOutIn = phases.timedOutIn();
    facts.error = reply->error();
    facts.tooLarge = bodyReader.tooLarge();
    facts.oneShot = body && oneShot;
    switch (classifyExchange(facts)) {
    case ExchangeOutcome::Answered:
        break;
    case ExchangeOutcome::TooLarge:
        throw TransportException(QStringLiteral("the response is larger than %1 bytes").arg(m_maxResponseBytes));
    case ExchangeOutcome::OpenTimedOut:
        throw NetworkException(QStringLiteral("暂时没连上服务，过一会儿再试试"));
    case ExchangeOutcome::HeadTimedOut:
        throw NetworkException(QStringLiteral("网络有点慢，稍等一会儿再试一次"));
    case ExchangeOutcome::BodyTimedOut:
        throw TransportException(QStringLiteral("reading the response body timed out"));
    case ExchangeOutcome::Unreachable:
        throw NetworkException(QStringLiteral("无法连接后端（") + m_baseUrl + QStringLiteral("）：")
                               + reply->errorString());
    case ExchangeOutcome::Interrupted:
        throw NetworkException(QStringLiteral("连接中断：") + reply->errorString());
    case ExchangeOutcome::OutcomeUnknown:
        throw UnknownOutcomeException();
    case ExchangeOutcome::TransportFailed:
        throw TransportException(reply->errorString());
    }

    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = bodyReader.take();
    co_return response;
}
