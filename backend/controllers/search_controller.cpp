#include "controllers/search_controller.h"

#include "accounts/request_authenticator.h"
#include "content/archive_search.h"
#include "content/content_window.h"
#include "controllers/query_params.h"
#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/router.h"

#include <QJsonObject>
#include <QRegularExpression>

SearchController::SearchController(ContentWindow &window, const ArchiveSearch &search,
                                   const RequestAuthenticator &authenticator)
    : m_window(window)
    , m_search(search)
    , m_authenticator(authenticator)
{}

void SearchController::registerRoutes(Router &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/search"),
               [this](const ApiRequest &r) { return search(r); });
}

ApiResponse SearchController::search(const ApiRequest &request)
{
    m_authenticator.require(request);
    const QString query = request.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
    if (query.isEmpty())
        throw ApiError::invalidField(QStringLiteral("q"), Messages::queryEmpty);
    if (query.size() > 100)
        throw ApiError::invalidField(QStringLiteral("q"), Messages::queryTooLong);
    const int limit = QueryParams::integer(request, QStringLiteral("limit"), 20, 1, 50, Messages::limitRange);
    const int offset = QueryParams::integer(request, QStringLiteral("offset"), 0, 0, 10000, Messages::offsetRange);

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList terms = query.split(blanks, Qt::SkipEmptyParts).mid(0, maxTerms);
    const ArchiveSearch::Page page = m_search.search(terms, m_window.today(), offset, limit);
    return ApiResponse::envelope(QJsonObject{
        {QStringLiteral("query"), query},
        {QStringLiteral("offset"), offset},
        {QStringLiteral("limit"), limit},
        {QStringLiteral("total"), page.total},
        {QStringLiteral("truncated"), offset + page.hits.size() < page.total},
        {QStringLiteral("hits"), page.hits},
    });
}
