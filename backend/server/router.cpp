#include "server/router.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/error_codes.h"

#include <QDebug>
#include <QUrl>

void Router::add(const QString &method, const QString &pattern, Handler handler)
{
    m_routes.append(Route{method, pattern.split(u'/', Qt::SkipEmptyParts), std::move(handler)});
}

bool Router::matches(const Route &route, const QStringList &segments, QStringList *captured)
{
    if (route.segments.size() != segments.size())
        return false;
    QStringList args;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = route.segments.at(i);
        if (expected.startsWith(u'{') && expected.endsWith(u'}')) {
            if (segments.at(i).isEmpty())
                return false;
            args.append(segments.at(i));
        } else if (expected != segments.at(i)) {
            return false;
        }
    }
    *captured = args;
    return true;
}

ApiResponse Router::dispatch(ApiRequest request) const
{
    // Split the still-encoded path first, so that an encoded slash stays inside its segment.
    QStringList rawSegments = request.path.split(u'/', Qt::SkipEmptyParts);
    for (QString &segment : rawSegments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    const bool trailingSlash = request.path.size() > 1 && request.path.endsWith(u'/');
    bool pathKnown = false;
    for (const Route &route : m_routes) {
        QStringList captured;
        if (trailingSlash || !matches(route, rawSegments, &captured))
            continue;
        pathKnown = true;
        if (route.method != request.method)
            continue;
        request.pathArgs = captured;
        try {
            return route.handler(request);
        } catch (const ApiError &error) {
            return ApiResponse::error(error);
        } catch (const std::exception &error) {
            // The text names the failing statement or file, never a value of the request.
            qWarning().noquote() << "tidewell-backend:" << request.method << request.path
                                 << "failed:" << error.what();
            return ApiResponse::error(
                ApiError(500, ErrorCode::internalError, Messages::internalError));
        }
    }
    if (pathKnown)
        return ApiResponse::error(
            ApiError(405, ErrorCode::methodNotAllowed, Messages::methodNotAllowed));
    return ApiResponse::error(ApiError::notFound(Messages::routeNotFound));
}
