#include "controllers/brief_controller.h"

#include "accounts/request_authenticator.h"
#include "content/article_store.h"
#include "content/brief_composer.h"
#include "content/content_window.h"
#include "content/history_summarizer.h"
#include "content/read_mark_store.h"
#include "controllers/query_params.h"
#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/router.h"

#include <QDate>

BriefController::BriefController(ContentWindow &window, const BriefComposer &composer, const HistorySummarizer &history,
                                 const ArticleStore &articles, ReadMarkStore &readMarks,
                                 const RequestAuthenticator &authenticator)
    : m_window(window)
    , m_composer(composer)
    , m_history(history)
    , m_articles(articles)
    , m_readMarks(readMarks)
    , m_authenticator(authenticator)
{}

void BriefController::registerRoutes(Router &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/daily-brief"),
               [this](const ApiRequest &r) { return brief(r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/daily-brief/history"),
               [this](const ApiRequest &r) { return history(r); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/api/v1/articles/{id}/read"),
               [this](const ApiRequest &r) { return markRead(r); });
}

ApiResponse BriefController::brief(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    const std::optional<QDate> date = QueryParams::date(request, QStringLiteral("date"));
    const QDate today = m_window.today();
    // A day outside the archive (in the future, or before it began) is an empty brief.
    return ApiResponse::envelope(m_composer.compose(account, date.value_or(today)));
}

ApiResponse BriefController::history(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    const int days = QueryParams::integer(request, QStringLiteral("days"), 30, 1, 90, Messages::daysRange);
    return ApiResponse::envelope(m_history.summarize(account, m_window.today(), days));
}

ApiResponse BriefController::markRead(const ApiRequest &request)
{
    const Account account = m_authenticator.require(request);
    const QString flag = request.queryValue(QStringLiteral("read")).value_or(QStringLiteral("true"));
    if (flag != QLatin1String("true") && flag != QLatin1String("false"))
        throw ApiError::invalidField(QStringLiteral("read"), Messages::readFlag);
    const QString articleId = request.pathArgs.at(0);
    if (!m_articles.exists(articleId))
        throw ApiError::notFound(Messages::articleNotFound);
    const bool read = flag == QLatin1String("true");
    m_readMarks.setRead(account.id, articleId, read);
    return ApiResponse::envelope(QJsonObject{{QStringLiteral("id"), articleId}, {QStringLiteral("is_read"), read}});
}
