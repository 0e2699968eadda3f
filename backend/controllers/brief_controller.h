#pragma once

class ArticleStore;
class BriefComposer;
class ContentWindow;
class HistorySummarizer;
class ReadMarkStore;
class RequestAuthenticator;
class Router;
struct ApiRequest;
class ApiResponse;

// Briefs and read marks: GET /daily-brief[?date=], GET /daily-brief/history?days=,
// PUT /articles/{id}/read?read=.
class BriefController final
{
public:
    BriefController(ContentWindow &window, const BriefComposer &composer, const HistorySummarizer &history,
                    const ArticleStore &articles, ReadMarkStore &readMarks, const RequestAuthenticator &authenticator);

    void registerRoutes(Router &router);

    ApiResponse brief(const ApiRequest &request);
    ApiResponse history(const ApiRequest &request);
    ApiResponse markRead(const ApiRequest &request);

private:
    ContentWindow &m_window;
    const BriefComposer &m_composer;
    const HistorySummarizer &m_history;
    const ArticleStore &m_articles;
    ReadMarkStore &m_readMarks;
    const RequestAuthenticator &m_authenticator;
};
