#pragma once

#include "api/extra_ca_certificates.h"
#include "api/transport_exception.h"
#include "core/background_work.h"
#include "core/ordered_json.h"

#include <qcoro/qcorotask.h>

#include <QFutureWatcher>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkReply;

// How a request is made: an optional JSON body, whether it needs a token, and whether a 401
// answer runs the re-sign-in callback. The user-provided constructor keeps this type from
// being an aggregate: GCC 12 destroys aggregate temporaries inside a co_await expression twice.
struct RequestOptions final
{
    RequestOptions() {}

    RequestOptions withBody(OrderedJsonObject json) const
    {
        RequestOptions copy = *this;
        copy.body = std::move(json);
        return copy;
    }
    RequestOptions withoutAuth() const
    {
        RequestOptions copy = *this;
        copy.requiresAuth = false;
        return copy;
    }
    RequestOptions withoutUnauthorizedNotice() const
    {
        RequestOptions copy = *this;
        copy.notifyUnauthorized = false;
        return copy;
    }
    // A POST that does no harm when it reaches the backend twice (a device sign-in). Other POSTs
    // go out at most once: should the connection close before the answer, the caller learns
    // that the outcome is unknown (UnknownOutcomeException) instead of Qt sending it again.
    RequestOptions resendable() const
    {
        RequestOptions copy = *this;
        copy.mayResend = true;
        return copy;
    }

    std::optional<OrderedJsonObject> body;
    bool requiresAuth = true;
    bool notifyUnauthorized = true;
    bool mayResend = false;
};

// The one road to the backend: adds the bearer token, bounds each of the three waits of a
// request (open, response head, body), decodes the response envelope and turns every failure
// into ApiException, NetworkException (UnknownOutcomeException for a POST whose connection
// closed after it went out) or, where nothing can be said to people, TransportException /
// FormatException.
class ApiClient final : public QObject
{
    Q_OBJECT

public:
    using HttpClientFactory = std::function<QNetworkAccessManager *()>;
    using UnauthorizedCallback = std::function<QCoro::Task<void>()>;
    // Gets a token in force if it can, joining a session start already running.
    using SessionProvider = std::function<QCoro::Task<void>()>;

    // Makes the HTTP client of every ApiClient (and update check) made afterwards. Replaceable
    // before a client is made; the default gives a plain QNetworkAccessManager with Qt's defaults.
    static HttpClientFactory &httpClientFactory();

    ApiClient(QString baseUrl, std::chrono::milliseconds timeout, ExtraCaCertificates extraCaCertificates = {},
              QObject *parent = nullptr);
    ~ApiClient() override;

    // A response body past this size fails the request instead of being read on: far more
    // than the longest brief, far less than what would hurt.
    static constexpr qint64 kDefaultMaxResponseBytes = 64 * 1024 * 1024;
    void setMaxResponseBytes(qint64 bytes) { m_maxResponseBytes = bytes; }

    QString baseUrl() const { return m_baseUrl; }
    // Qt's TLS settings plus the deployment's extra CA certificates: how every request to this
    // backend is checked. Waits while a worker still reads the certificates; fails as requests
    // do when they cannot be used.
    QCoro::Task<QSslConfiguration> tlsConfiguration();
    std::chrono::milliseconds timeout() const { return m_timeout; }

    std::optional<QString> token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    bool hasToken() const { return m_token && !m_token->isEmpty(); }

    void setOnUnauthorized(UnauthorizedCallback callback) { m_onUnauthorized = std::move(callback); }
    // A request that needs a token while none is in force waits for the provider first (a page
    // opened while the program is still signing in), and is refused only if there is still none.
    void setSessionProvider(SessionProvider provider) { m_sessionProvider = std::move(provider); }
    bool handlingUnauthorized() const { return m_handlingUnauthorized; }

    // method: GET, POST, PUT, PATCH or DELETE; path: already encoded, appended to baseUrl.
    QCoro::Task<QJsonObject> request(QString method, QString path, RequestOptions options = RequestOptions());

    // A request whose `data` is an array: its object elements in order (empty when `data` is
    // not an array).
    QCoro::Task<QList<QJsonObject>> requestList(QString method, QString path);

    // baseUrl without its trailing "/api/v1".
    QString origin() const;

    // Aborts every running request: each fails with a TransportException before this returns,
    // the decoding of its answer included. No request may be made afterwards.
    void dispose();

    // Runs a long conversion of an answer (see ::inBackground) as part of the client's work:
    // dispose() and the client's end end the wait for it at once, with a TransportException.
    template<typename Work>
    QCoro::Task<std::invoke_result_t<Work>> inBackground(Work work);

private:
    struct RawResponse
    {
        int status = 0;
        QByteArray body;
        std::optional<QString> sentToken; // the bearer token the request carried
    };

    QCoro::Task<QJsonValue> requestData(QString method, QString path, RequestOptions options);
    QCoro::Task<RawResponse> exchange(QString method, QString path, std::optional<OrderedJsonObject> body,
                                      bool oneShot);
    QCoro::Task<void> runUnauthorizedCallback();
    QString m_baseUrl;
    std::chrono::milliseconds m_timeout;
    qint64 m_maxResponseBytes = kDefaultMaxResponseBytes;
    ExtraCaCertificates m_extraCaCertificates;
    // Reports when the worker has read the extra certificates; also fired by dispose() so that
    // no request stays waiting for them.
    QFutureWatcher<ExtraCaCertificates::Outcome> *m_extraCaWatcher = nullptr;
    QNetworkAccessManager *m_http;
    std::optional<QString> m_token;
    UnauthorizedCallback m_onUnauthorized;
    SessionProvider m_sessionProvider;
    bool m_handlingUnauthorized = false;
    bool m_disposed = false;
    QSet<QNetworkReply *> m_running;
    // The context of the conversions under way; dispose() deletes it.
    QObject *m_backgroundWork;
};

template<typename Work>
QCoro::Task<std::invoke_result_t<Work>> ApiClient::inBackground(Work work)
{
    if (m_disposed)
        throw TransportException(QStringLiteral("the client has been closed"));
    // Nothing of the client is touched after the wait: it resumes with none when the client
    // is being disposed or destroyed.
    std::optional<std::invoke_result_t<Work>> result = co_await ::inBackground(*m_backgroundWork, std::move(work));
    if (!result)
        throw TransportException(QStringLiteral("the client has been closed"));
    co_return std::move(*result);
}
