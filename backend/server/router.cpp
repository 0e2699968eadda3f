#include "server/router.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/error_codes.h"

#include <QDebug>
#include <QException>
#include <QUrl>

#include <exception>

void Router::add(const QString &method, const QString &pattern, Handler handler)
{
    addAsync(method, pattern, [handler = std::move(handler)](const ApiRequest &request) {
        return QtFuture::makeReadyFuture(handler(request));
    });
}

void Router::addAsync(const QString &method, const QString &pattern, AsyncHandler handler)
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

QFuture<ApiResponse> Router::dispatch(ApiRequest request) const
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
        QFuture<ApiResponse> answer;
        try {
            answer = route.handler(request);
        } catch (...) {
            answer = QtFuture::makeExceptionalFuture<ApiResponse>(std::current_exception());
        }
        return answer.then(
            [request](QFuture<ApiResponse> done) { return settle(request, [&done] { return done.result(); }); });
    }
    if (pathKnown)
        return QtFuture::makeReadyFuture(
            ApiResponse::error(ApiError(405, ErrorCode::methodNotAllowed, Messages::methodNotAllowed)));
    return QtFuture::makeReadyFuture(ApiResponse::error(ApiError::notFound(Messages::routeNotFound)));
}

ApiResponse Router::settle(const ApiRequest &request, const std::function<ApiResponse()> &answer)
{
    try {
        try {
            return answer();
        } catch (const QUnhandledException &wrapped) {
            // What a worker thread threw, as QtConcurrent hands it on.
            if (wrapped.exception())
                std::rethrow_exception(wrapped.exception());
            throw;
        }
    } catch (const ApiError &error) {
        return ApiResponse::error(error);
    } catch (const std::exception &error) {
        // The text names the failing statement or file, never a value of the request.
        qWarning().noquote() << "tidewell-backend:" << request.method << request.path << "failed:" << error.what();
        return ApiResponse::error(ApiError(500, ErrorCode::internalError, Messages::internalError));
    }
}
