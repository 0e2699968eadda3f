#pragma once

class ArchiveSearch;
class ContentWindow;
class RequestAuthenticator;
class Router;
struct ApiRequest;
class ApiResponse;

// GET /search?q=&limit=&offset= over the whole archive up to today.
class SearchController final
{
public:
    static constexpr int maxTerms = 5;

    SearchController(ContentWindow &window, const ArchiveSearch &search, const RequestAuthenticator &authenticator);

    void registerRoutes(Router &router);
    ApiResponse search(const ApiRequest &request);

private:
    ContentWindow &m_window;
    const ArchiveSearch &m_search;
    const RequestAuthenticator &m_authenticator;
};
