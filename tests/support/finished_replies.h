#pragma once

#include "api/api_client.h"

#include <QNetworkAccessManager>
#include <QObject>

// Counts the replies finished by every ApiClient made while it lives: lets a test wait until
// an answer has been read by the program, whatever the program then shows (or does not).
class FinishedReplies final
{
public:
    FinishedReplies()
        : m_previous(ApiClient::httpClientFactory())
    {
        ApiClient::httpClientFactory() = [this] {
            QNetworkAccessManager *http = m_previous();
            QObject::connect(http, &QNetworkAccessManager::finished, &m_context, [this] { ++m_count; });
            return http;
        };
    }
    ~FinishedReplies() { ApiClient::httpClientFactory() = m_previous; }
    FinishedReplies(const FinishedReplies &) = delete;
    FinishedReplies &operator=(const FinishedReplies &) = delete;

    int count() const { return m_count; }

private:
    ApiClient::HttpClientFactory m_previous;
    QObject m_context;
    int m_count = 0;
};
