#pragma once

#include "server/api_request.h"
#include "server/api_response.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Maps method and path to a handler. Patterns are literal segments and {placeholders}
// ("/api/v1/topics/{id}"); captured segments reach the handler as ApiRequest::pathArgs.
// An unknown path answers 404, a known path with another method 405, an ApiError its own
// envelope and any other exception 500.
class Router final
{
public:
    using Handler = std::function<ApiResponse(const ApiRequest &)>;
    // For answers that wait on work elsewhere (password hashing). The future must finish on the
    // router's thread, where the database lives; what it throws is answered as above.
    using AsyncHandler = std::function<QFuture<ApiResponse>(const ApiRequest &)>;

    void add(const QString &method, const QString &pattern, Handler handler);
    void addAsync(const QString &method, const QString &pattern, AsyncHandler handler);
    // The answer: finished at once unless the handler waits on work elsewhere.
    QFuture<ApiResponse> dispatch(ApiRequest request) const;

private:
    struct Route
    {
        QString method;
        QStringList segments;
        AsyncHandler handler;
    };

    static bool matches(const Route &route, const QStringList &segments, QStringList *captured);
    // The answer `answer` gives, or the envelope of what it throws.
    static ApiResponse settle(const ApiRequest &request, const std::function<ApiResponse()> &answer);

    QList<Route> m_routes;
};
