#pragma once

#include "api/api_client.h"
#include "api/backend_api.h"
#include "test_http_server.h"

#include <QTemporaryDir>

#include <chrono>

// The program's client and facade on a scriptable loopback server, signed in with a token
// and with a data folder of their own: what a screen needs to talk to a backend in a test.
struct BackendOnTestServer
{
    QTemporaryDir home;
    TestHttpServer server;
    ApiClient client{server.baseUrl(), std::chrono::seconds(5)};
    BackendApi api{client, DeviceAccountSettings{}, home.path()};

    BackendOnTestServer() { client.setToken(QStringLiteral("tok")); }
};
