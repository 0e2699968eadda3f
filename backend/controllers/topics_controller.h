#pragma once

class Database;
class RequestAuthenticator;
class Router;
class StoryCatalog;
class TopicStore;
struct ApiRequest;
class ApiResponse;

// Subscriptions: GET /topics, GET /topics/presets, POST /topics, PATCH /topics/{id},
// DELETE /topics/{id}. An account holds at most maxTopics topics.
class TopicsController final
{
public:
    TopicsController(Database &database, TopicStore &topics, const StoryCatalog &catalog,
                     const RequestAuthenticator &authenticator, int maxTopics);

    void registerRoutes(Router &router);

    ApiResponse list(const ApiRequest &request);
    ApiResponse presets(const ApiRequest &request);
    ApiResponse create(const ApiRequest &request);
    ApiResponse update(const ApiRequest &request);
    ApiResponse remove(const ApiRequest &request);

private:
    Database &m_database;
    TopicStore &m_topics;
    const StoryCatalog &m_catalog;
    const RequestAuthenticator &m_authenticator;
    int m_maxTopics;
};
