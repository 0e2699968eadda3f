#pragma once

#include "server/api_request.h"
#include "server/api_response.h"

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

    void add(const QString &method, const QString &pattern, Handler handler);
    ApiResponse dispatch(ApiRequest request) const;

private:
    struct Route
    {
        QString method;
        QStringList segments;
        Handler handler;
    };

    static bool matches(const Route &route, const QStringList &segments, QStringList *captured);

    QList<Route> m_routes;
};
