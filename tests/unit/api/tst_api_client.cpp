#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/deployment_settings.h"
#include "api/extra_ca_certificates.h"
#include "api/network_exception.h"
#include "api/readable_api_error.h"
#include "api/transport_exception.h"

#include "coro_test.h"
#include "held_thread_pool.h"
#include "running_under_wine.h"
#include "test_http_server.h"

#include <qcoro/qcorofuture.h>

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QTcpServer>
#include <QtTest>

using namespace std::chrono_literals;
using Action = ScriptedResponse::Action;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Generous for answers that must succeed on a loaded machine; short where a wait is meant to
// run out.
constexpr auto kLimit = 3s;
constexpr auto kShortLimit = 300ms;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class ApiClientTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<ApiClient> client;

    void makeClient(const QString &baseUrl, std::chrono::milliseconds limit = kLimit)
    {
        client = std::make_unique<ApiClient>(baseUrl, limit);
        client->setToken(QStringLiteral("tok-123"));
    }

private slots:
    void init()
    {
        server = std::make_unique<TestHttpServer>();
        makeClient(server->baseUrl());
    }

    void cleanup()
    {
        client.reset();
        server.reset();
    }

    void requestsAskForHttp11AndSameOriginRedirects()
    {
        // The client's HTTP client is made by the factory: this one notes what it is asked.
        struct Recording final : QNetworkAccessManager
        {
            QList<QNetworkRequest> asked;
            QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
            {
                asked.append(request);
                return QNetworkAccessManager::createRequest(op, request, data);
            }
        };
        Recording *recording = nullptr;
        const ApiClient::HttpClientFactory original = ApiClient::httpClientFactory();
        ApiClient::httpClientFactory() = [&recording] { return recording = new Recording; };
        makeClient(server->baseUrl());
        ApiClient::httpClientFactory() = original;
        server->on("GET", "/open", ScriptedResponse::ok(QJsonObject{}));

        await(client->request("GET", "/open"));
        QCOMPARE(recording->asked.size(), 1);
        const QNetworkRequest &asked = recording->asked.constFirst();
        QCOMPARE(asked.attribute(QNetworkRequest::Http2AllowedAttribute), QVariant(false));
        QCOMPARE(asked.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::SameOriginRedirectPolicy));
    }

    void redirectsStayOnTheBackendsOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("to the same origin: followed") << true;
        QTest::newRow("to another origin: neither token nor body go along") << false;
    }

    void redirectsStayOnTheBackendsOrigin()
    {
        QFETCH(bool, sameOrigin);
        TestHttpServer elsewhere;
        elsewhere.setHandler([](const RecordedRequest &) {
            return ScriptedResponse::ok(QJsonObject{{"stolen", true}});
        });
        const QString target = (sameOrigin ? server->baseUrl() : elsewhere.baseUrl()) + QStringLiteral("/moved");
        ScriptedResponse moved = ScriptedResponse::raw(307, QByteArray());
        moved.headers = {{"location", target.toUtf8()}};
        server->on("POST", "/auth/device", moved);
        server->on("POST", "/moved", ScriptedResponse::ok(QJsonObject{{"here", true}}));

        OrderedJsonObject body;
        body.insert(QStringLiteral("device_secret"), QStringLiteral("s3cret"));
        // Only a body that may go out twice can follow a redirect.
        auto answer = client->request(QStringLiteral("POST"), QStringLiteral("/auth/device"),
                                      RequestOptions().withBody(body).resendable());
        if (sameOrigin) {
            QCOMPARE(await(std::move(answer)), (QJsonObject{{"here", true}}));
            const RecordedRequest followed = server->requestsTo("POST", "/moved").value(0);
            QCOMPARE(followed.header("authorization"), QByteArray("Bearer tok-123"));
            QCOMPARE(followed.body, QByteArray(R"({"device_secret":"s3cret"})"));
        } else {
            // The redirect is not followed (the answer is the redirect's own); nothing reaches
            // the other origin.
            QCOMPARE(await(std::move(answer)), (QJsonObject{{"value", QJsonValue()}}));
            QVERIFY(elsewhere.requests().isEmpty());
        }
    }

    void aBodyPastTheLimitFailsTheRequest_data()
    {
        QTest::addColumn<bool>("declared"); // content-length given, or chunked
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fails");
        QTest::newRow("within the limit") << true << 900 << false;
        QTest::newRow("within the limit, chunked") << false << 900 << false;
        QTest::newRow("declared past it") << true << 5000 << true;
    }

    void aBodyPastTheLimitFailsTheRequest()
    {
        QFETCH(bool, declared);
        QFETCH(int, size);
        QFETCH(bool, fails);
        client->setMaxResponseBytes(1024);
        const QByteArray body = "{\"code\":0,\"data\":{\"text\":\"" + QByteArray(size - 30, 'x') + "\"}}";
        ScriptedResponse answer = ScriptedResponse::raw(200, body);
        if (!declared)
            answer.headers = {{"transfer-encoding", "chunked"}};
        if (!declared)
            answer.body = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
        server->on("GET", "/big", answer);
        if (fails)
            QVERIFY(awaitFailure<TransportException>(client->request("GET", "/big")));
        else
            QCOMPARE(await(client->request("GET", "/big")).value("text").toString().size(), size - 30);
    }

    // A body that declares no length and goes on, sent as it is made: reading stops as soon as
    // it passes the limit (not at the next progress report, a tenth of a second later), so the
    // server sees the connection closed with nearly all of it still to send.
    void aBodyArrivingPastTheLimitIsCutOffAtOnce()
    {
        constexpr qint64 limit = 64 * 1024;
        constexpr qint64 chunk = 16 * 1024;
        client->setMaxResponseBytes(limit);
        ScriptedResponse endless = ScriptedResponse::with(Action::Stream);
        endless.streamChunkBytes = chunk;
        endless.streamIntervalMs = 2;
        endless.streamTotalBytes = 256 * 1024 * 1024;
        server->on("GET", "/endless", endless);
        QSignalSpy ended(server.get(), &TestHttpServer::streamEnded);

        QVERIFY(awaitFailure<TransportException>(client->request("GET", "/endless")));
        // The server hears of the close when a write fails, later on a loaded machine (Wine).
        // Now and then Wine does not pass an aborted socket's close on to its peer at all (the
        // server's writes pile up unsent, no error): there, the client's own failure is all
        // this can check.
        if (!QTest::qWaitFor([&] { return !ended.isEmpty(); }, 30000)) {
            if (runningUnderWine())
                QSKIP("Wine did not pass the client's close on to the server");
            QFAIL("the server never heard the connection close");
        }
        QVERIFY(ended.constFirst().at(1).toBool()); // closed by the client
        // The chunk that passed the limit and the few sent while the abort took effect.
        const qint64 sent = ended.constFirst().at(0).toLongLong();
        QVERIFY2(sent > limit && sent <= limit + 8 * chunk, QByteArray::number(sent).constData());
    }

    void successfulAnswersGiveTheDataObject_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("object data") << 200 << QByteArray(R"({"code":0,"data":{"a":1}})") << QByteArray(R"({"a":1})");
        QTest::newRow("array data is wrapped")
            << 200 << QByteArray(R"({"code":0,"data":[1,{"b":2}]})") << QByteArray(R"({"value":[1,{"b":2}]})");
        QTest::newRow("string data is wrapped")
            << 200 << QByteArray(R"({"code":0,"data":"x"})") << QByteArray(R"({"value":"x"})");
        QTest::newRow("missing data is null") << 200 << QByteArray(R"({"code":0})") << QByteArray(R"({"value":null})");
        QTest::newRow("null code counts as 0")
            << 200 << QByteArray(R"({"code":null,"data":true})") << QByteArray(R"({"value":true})");
        QTest::newRow("fraction of code cut toward 0")
            << 200 << QByteArray(R"({"code":0.9,"data":{}})") << QByteArray("{}");
        QTest::newRow("201 with empty body") << 201 << QByteArray() << QByteArray(R"({"value":null})");
        QTest::newRow("304 counts as success") << 304 << QByteArray() << QByteArray(R"({"value":null})");
    }

    void successfulAnswersGiveTheDataObject()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        server->on("GET", "/x", ScriptedResponse::raw(status, body));

        const QJsonObject result = await(client->request("GET", "/x"));
        QCOMPARE(compact(result), expected);
    }

    void failedAnswersRaiseApiException_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");

        const QByteArray page = "<html>" + QByteArray(294, 'x');
        QTest::newRow("error code on 200") << 200 << QByteArray(R"({"code":5,"message":"不行"})") << "不行" << 5;
        QTest::newRow("empty body on 502") << 502 << QByteArray() << "响应为空" << -1;
        QTest::newRow("html page cut at 120")
            << 502 << page << QStringLiteral("响应不是 JSON（HTTP 502）：") + QString::fromLatin1(page.left(120)) + u'…'
            << -1;
        QTest::newRow("short text not cut") << 500 << QByteArray("oops") << "响应不是 JSON（HTTP 500）：oops" << -1;
        QTest::newRow("top-level array") << 200 << QByteArray("[1,2]") << "响应格式异常（期望对象）" << -1;
        QTest::newRow("top-level number") << 400 << QByteArray("42") << "响应格式异常（期望对象）" << -1;
        QTest::newRow("top-level string") << 400 << QByteArray(R"("x")") << "响应格式异常（期望对象）" << -1;
        QTest::newRow("missing message") << 400 << QByteArray(R"({"code":7})") << "请求失败" << 7;
        QTest::newRow("status alone fails with code 0") << 404 << QByteArray(R"({"message":"没有"})") << "没有" << 0;
        QTest::newRow("negative fraction cut toward 0")
            << 400 << QByteArray(R"({"code":-2.9,"message":"m"})") << "m" << -2;
        QTest::newRow("field errors")
            << 422
            << QByteArray(
                   R"({"code":1,"message":"M","data":{"errors":[{"field":"name","reason":"R1"},{"field":"","reason":"R2"}]}})")
            << "M（name: R1；R2）" << 1;
        QTest::newRow("empty and non-object errors skipped")
            << 422 << QByteArray(R"({"code":1,"message":"M","data":{"errors":[3,{"field":null},{"reason":"R"}]}})")
            << "M（R）" << 1;
        QTest::newRow("no usable errors")
            << 422 << QByteArray(R"({"code":1,"message":"M","data":{"errors":[{}]}})") << "M" << 1;
        QTest::newRow("errors not an array")
            << 422 << QByteArray(R"({"code":1,"message":"M","data":{"errors":"bad"}})") << "M" << 1;
    }

    void failedAnswersRaiseApiException()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, code);
        server->on("GET", "/x", ScriptedResponse::raw(status, body));

        const auto error = awaitFailure<ApiException>(client->request("GET", "/x"));
        QVERIFY(error);
        QCOMPARE(error->message(), message);
        QCOMPARE(error->code(), code);
        QCOMPARE(error->status(), status);
    }

    void malformedAnswersRaiseUntranslatedErrors_data()
    {
        QTest::addColumn<ScriptedResponse>("response");

        QTest::newRow("message of wrong type") << ScriptedResponse::raw(400, R"({"code":1,"message":3})");
        QTest::newRow("code of wrong type") << ScriptedResponse::raw(200, R"({"code":"0","data":{}})");
        QTest::newRow("reason of wrong type")
            << ScriptedResponse::raw(400, R"({"code":1,"data":{"errors":[{"field":"f","reason":1}]}})");
        QTest::newRow("invalid UTF-8") << ScriptedResponse::raw(200, "{\"code\":0,\"data\":\"\xff\xfe\"}");
        QTest::newRow("cut UTF-8 sequence") << ScriptedResponse::raw(200, "{\"code\":0,\"data\":\"\xe4\xb8\"}");
        ScriptedResponse cut = ScriptedResponse::ok(QJsonObject{{"a", "long enough"}});
        cut.action = Action::DropMidBody;
        cut.bodyBytesBeforeStop = 5;
        QTest::newRow("connection dropped mid-body") << cut;
        ScriptedResponse stalled = cut;
        stalled.action = Action::HangMidBody;
        QTest::newRow("body stalls") << stalled;
    }

    void malformedAnswersRaiseUntranslatedErrors()
    {
        QFETCH(ScriptedResponse, response);
        if (response.action == Action::HangMidBody)
            makeClient(server->baseUrl(), kShortLimit);
        server->on("GET", "/x", response);

        bool untranslated = false;
        try {
            await(client->request("GET", "/x"));
        } catch (const ApiException &) {
        } catch (const NetworkException &) {
        } catch (const TidewellException &) {
            untranslated = true;
        }
        QVERIFY(untranslated);
    }

    void unreachableBackendRaisesNetworkException_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("prefixOnly");

        QTest::newRow("connection refused") << "refused"
                                            << "无法连接后端（%1）：" << true;
        QTest::newRow("open times out") << "silent-tls"
                                        << "暂时没连上服务，过一会儿再试试" << false;
        QTest::newRow("head times out") << "hang"
                                        << "网络有点慢，稍等一会儿再试一次" << false;
        QTest::newRow("dropped before head") << "drop"
                                             << "连接中断：" << true;
    }

    void unreachableBackendRaisesNetworkException()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, expected);
        QFETCH(bool, prefixOnly);

        if (scenario == "refused") {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 closedPort = probe.serverPort();
            probe.close();
            makeClient(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closedPort));
            expected = expected.arg(client->baseUrl());
        } else if (scenario == "silent-tls") {
            server->setSilent(true);
            makeClient(QStringLiteral("https://127.0.0.1:%1/api/v1").arg(server->port()), kShortLimit);
        } else if (scenario == "hang") {
            makeClient(server->baseUrl(), kShortLimit);
            server->on("GET", "/x", ScriptedResponse::with(Action::HangBeforeHead));
        } else {
            server->on("GET", "/x", ScriptedResponse::with(Action::DropBeforeHead));
        }

        const auto error = awaitFailure<NetworkException>(client->request("GET", "/x"));
        QVERIFY(error);
        if (prefixOnly) {
            QVERIFY2(error->message().startsWith(expected), qPrintable(error->message()));
            QVERIFY(error->message().size() > expected.size()); // the system's text follows
        } else {
            QCOMPARE(error->message(), expected);
        }
    }

    void slowHeadWithinTheLimitSucceeds()
    {
        // The head comes after most of the limit and the body after most of it again: the
        // request takes longer than one limit, yet no wait runs out.
        constexpr auto limit = 1500ms;
        makeClient(server->baseUrl(), limit);
        ScriptedResponse slow = ScriptedResponse::ok(QJsonObject{{"ok", true}});
        slow.delayBeforeHeadMs = 900;
        slow.bodyBytesBeforeStop = 5;
        slow.pauseMidBodyMs = 900;
        server->on("GET", "/x", slow);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(await(client->request("GET", "/x")).value("ok"), QJsonValue(true));
        QVERIFY(clock.elapsed() > limit.count()); // else the case shows nothing
    }

    void requestCarriesHeadersAndOrderedCompactBody()
    {
        server->on("POST", "/auth/login?next=%2Fa", ScriptedResponse::ok(QJsonObject{}));
        server->on("POST", "/auth/login", ScriptedResponse::ok(QJsonObject{}));

        OrderedJsonObject body;
        body.insert("zeta", "中文")
            .insert("alpha", 1.5)
            .insert("list", QJsonArray{1, "a"})
            .insert("none", QJsonValue());
        await(client->request("POST", "/auth/login?next=%2Fa", RequestOptions().withBody(body).withoutAuth()));

        const RecordedRequest &sent = server->requests().last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/api/v1/auth/login?next=%2Fa"));
        QCOMPARE(sent.body, QByteArray(R"({"zeta":"中文","alpha":1.5,"list":[1,"a"],"none":null})"));
        QCOMPARE(sent.header("accept"), QByteArray("application/json"));
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer tok-123"));
        QCOMPARE(sent.header("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(sent.header("content-length"), QByteArray::number(sent.body.size()));
    }

    void requestWithoutBodyOrTokenSendsNoSuchHeaders()
    {
        server->on("GET", "/open", ScriptedResponse::ok(QJsonObject{}));
        client->setToken(std::nullopt);

        await(client->request("GET", "/open", RequestOptions().withoutAuth()));

        const RecordedRequest &sent = server->requests().last();
        QVERIFY(!sent.hasHeader("authorization"));
        QVERIFY(!sent.hasHeader("content-type"));
        QVERIFY(sent.body.isEmpty());
    }

    void authorisedRequestWithoutTokenSendsNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("no token") << std::optional<QString>();
        QTest::newRow("empty token") << std::optional<QString>(QString());
    }

    void authorisedRequestWithoutTokenSendsNothing()
    {
        QFETCH(std::optional<QString>, token);
        client->setToken(token);
        int callbacks = 0;
        client->setOnUnauthorized([&]() -> QCoro::Task<void> {
            ++callbacks;
            co_return;
        });

        const auto error = awaitFailure<ApiException>(client->request("GET", "/x"));
        QVERIFY(error);
        QCOMPARE(error->toString(), QStringLiteral("ApiException(401/0): 尚未登录"));
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(callbacks, 0);
        QVERIFY(!client->hasToken());
    }

    void unauthorizedAnswerRunsTheCallbackFirst_data()
    {
        QTest::addColumn<bool>("requiresAuth");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("clearTokenMeanwhile");
        QTest::addColumn<int>("expectedCallbacks");

        QTest::newRow("authorised request") << true << true << false << 1;
        QTest::newRow("notifyUnauthorized false") << true << false << false << 0;
        QTest::newRow("requiresAuth false") << false << true << false << 0;
        QTest::newRow("token cleared during the request") << true << true << true << 0;
    }

    void unauthorizedAnswerRunsTheCallbackFirst()
    {
        QFETCH(bool, requiresAuth);
        QFETCH(bool, notify);
        QFETCH(bool, clearTokenMeanwhile);
        QFETCH(int, expectedCallbacks);

        server->on("GET", "/me", ScriptedResponse::with(ScriptedResponse::Action::Hold));

        int callbacks = 0;
        bool handlingDuringCallback = false;
        client->setOnUnauthorized([&]() -> QCoro::Task<void> {
            ++callbacks;
            handlingDuringCallback = client->handlingUnauthorized();
            co_return;
        });

        RequestOptions options;
        options.requiresAuth = requiresAuth;
        options.notifyUnauthorized = notify;
        auto asking = client->request("GET", "/me", options);
        // The 401 comes once the request is at the server; the token may go meanwhile.
        QTRY_COMPARE(server->heldCount(), 1);
        if (clearTokenMeanwhile)
            client->setToken(std::nullopt);
        QVERIFY(server->answerHeld(0, ScriptedResponse::error(401, 40101, QStringLiteral("令牌无效"))));
        const auto error = awaitFailure<ApiException>(std::move(asking));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(error->code(), 40101);
        QCOMPARE(callbacks, expectedCallbacks);
        QCOMPARE(handlingDuringCallback, expectedCallbacks > 0);
        QVERIFY(!client->handlingUnauthorized());
    }

    void unauthorizedDuringTheCallbackIsNotNested()
    {
        server->on("GET", "/me", ScriptedResponse::error(401, 1, QStringLiteral("令牌无效")));
        int callbacks = 0;
        std::optional<ApiException> innerError;
        client->setOnUnauthorized([&]() -> QCoro::Task<void> {
            ++callbacks;
            try {
                co_await client->request("GET", "/me");
            } catch (const ApiException &error) {
                innerError = error;
            }
        });

        QVERIFY(awaitFailure<ApiException>(client->request("GET", "/me")));
        QCOMPARE(callbacks, 1);
        QVERIFY(innerError);
        QCOMPARE(innerError->status(), 401);
    }

    void aRejectionOfAnOlderTokenLeavesTheNewOneAlone()
    {
        // The request goes out with the device's token; a sign-in replaces it before the 401.
        server->on("GET", "/topics", ScriptedResponse::with(Action::Hold));
        int callbacks = 0;
        client->setOnUnauthorized([&callbacks]() -> QCoro::Task<void> {
            ++callbacks;
            co_return;
        });
        QSignalSpy arrived(server.get(), &TestHttpServer::requestReceived);
        auto request = client->request("GET", "/topics");
        QVERIFY(arrived.wait());
        client->setToken(QStringLiteral("email-token"));
        QVERIFY(server->answerHeld(0, ScriptedResponse::error(401, 1, QStringLiteral("令牌无效"))));

        const auto error = awaitFailure<ApiException>(std::move(request));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(callbacks, 0); // the e-mail session and its file stay
        QCOMPARE(client->token(), QStringLiteral("email-token"));
    }

    void twoRejectedRequestsRunTheCallbackOnce()
    {
        // Both requests are in the server's hands before either is answered; the second 401
        // arrives while the callback for the first is still running.
        server->on("GET", "/a", ScriptedResponse::with(Action::Hold));
        const ScriptedResponse rejected = ScriptedResponse::error(401, 1, QStringLiteral("令牌无效"));
        QPromise<void> callbackMayEnd;
        callbackMayEnd.start();
        int callbacks = 0;
        client->setOnUnauthorized([&]() -> QCoro::Task<void> {
            ++callbacks;
            co_await callbackMayEnd.future();
        });

        std::optional<ApiException> first;
        std::optional<ApiException> second;
        auto run = [&](std::optional<ApiException> &slot) -> QCoro::Task<void> {
            try {
                co_await client->request("GET", "/a");
            } catch (const ApiException &error) {
                slot = error;
            }
        };
        auto a = run(first);
        auto b = run(second);
        QTRY_COMPARE(server->heldCount(), 2);

        QVERIFY(server->answerHeld(0, rejected));
        QTRY_COMPARE(callbacks, 1);
        QVERIFY(client->handlingUnauthorized());
        QVERIFY(server->answerHeld(0, rejected));
        QTRY_VERIFY(first || second); // the second fails at once, without a callback of its own
        QCOMPARE(callbacks, 1);

        callbackMayEnd.finish();
        QTRY_VERIFY(first && second);
        QCOMPARE(callbacks, 1);
        QCOMPARE(first->status(), 401);
        QCOMPARE(second->status(), 401);
        QVERIFY(!client->handlingUnauthorized());
    }

    void callbackFailureReachesTheCaller()
    {
        server->on("GET", "/me", ScriptedResponse::error(401, 1, QStringLiteral("令牌无效")));
        client->setOnUnauthorized([]() -> QCoro::Task<void> {
            throw NetworkException(QStringLiteral("重新登录失败"));
            co_return;
        });

        const auto error = awaitFailure<NetworkException>(client->request("GET", "/me"));
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("重新登录失败"));
        QVERIFY(!client->handlingUnauthorized());
    }

    void requestListKeepsObjectElements_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("array of objects and others")
            << QByteArray(R"({"code":0,"data":[{"id":"a"},2,"x",{"id":"b"},null]})") << 2;
        QTest::newRow("object data") << QByteArray(R"({"code":0,"data":{"value":[{"id":"a"}]}})") << 0;
        QTest::newRow("missing data") << QByteArray(R"({"code":0})") << 0;
    }

    void requestListKeepsObjectElements()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        server->on("GET", "/topics", ScriptedResponse::raw(200, body));

        const QList<QJsonObject> list = await(client->requestList("GET", "/topics"));
        QCOMPARE(list.size(), count);
        if (count == 2)
            QCOMPARE(list[1].value("id").toString(), QStringLiteral("b"));
    }

    void originDropsTheApiSuffix_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("origin");
        QTest::newRow("with suffix") << "https://news.example/api/v1"
                                     << "https://news.example";
        QTest::newRow("without suffix") << "https://news.example/v2"
                                        << "https://news.example/v2";
        QTest::newRow("suffix with slash") << "https://news.example/api/v1/"
                                           << "https://news.example/api/v1/";
    }

    void originDropsTheApiSuffix()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, origin);
        QCOMPARE(ApiClient(baseUrl, kLimit).origin(), origin);
    }

    void destroyingTheClientEndsItsRequestsAtOnce()
    {
        server->on("GET", "/slow", ScriptedResponse::with(Action::HangBeforeHead));
        bool ended = false;
        // A named lambda: the coroutine refers to its captures until it ends.
        const auto requestSlow = [&]() -> QCoro::Task<void> {
            try {
                co_await client->request("GET", "/slow");
            } catch (const TransportException &) {}
            ended = true;
        };
        auto running = requestSlow();
        QSignalSpy arrived(server.get(), &TestHttpServer::requestReceived);
        QVERIFY(arrived.wait());
        client.reset();
        // Before control is back in the event loop: nothing of the client is left to resume into.
        QVERIFY(ended);
    }

    // A long body is decoded on the pool. Its request is still the client's: the end of the
    // client ends it at once, whether the pool has got to it or not, and what the pool makes of
    // the body later reaches nobody.
    void endingTheClientEndsTheDecodingOfALongBody_data()
    {
        QTest::addColumn<bool>("destroyed"); // else disposed
        QTest::newRow("destroyed") << true;
        QTest::newRow("disposed") << false;
    }

    void endingTheClientEndsTheDecodingOfALongBody()
    {
        QFETCH(bool, destroyed);
        // Far past the size that is decoded off the window's thread.
        QJsonArray items;
        for (int i = 0; i < 20000; ++i)
            items.append(QJsonObject{{"id", QString::number(i)}, {"text", QString(20, u'x')}});
        server->on("GET", "/long", ScriptedResponse::ok(QJsonObject{{"items", items}}));

        HeldThreadPool pool;
        // Shared with the coroutine, which may outlive a failed test.
        const auto outcome = std::make_shared<std::optional<QString>>();
        auto running = [](QCoro::Task<QJsonObject> request,
                          std::shared_ptr<std::optional<QString>> outcome) -> QCoro::Task<void> {
            try {
                co_await std::move(request);
                *outcome = QStringLiteral("answered");
            } catch (const TransportException &) {
                *outcome = QStringLiteral("closed");
            }
        }(client->request("GET", "/long"), outcome);
        QSignalSpy arrived(server.get(), &TestHttpServer::requestReceived);
        QVERIFY(arrived.wait());
        // The reply is read and gone: the body now waits for the held pool.
        QTRY_VERIFY(client->findChildren<QNetworkReply *>().isEmpty());
        QVERIFY(!*outcome);

        if (destroyed)
            client.reset();
        else
            client->dispose();
        QCOMPARE(*outcome, QStringLiteral("closed"));
        pool.release();
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20); // the pool's late report finds nobody waiting
        QCOMPARE(*outcome, QStringLiteral("closed"));
    }

    void disposeAbortsRunningRequests()
    {
        server->on("GET", "/slow", ScriptedResponse::with(Action::HangBeforeHead));
        bool failedUntranslated = false;
        // A named lambda: the coroutine refers to its captures until it ends.
        const auto requestSlow = [&]() -> QCoro::Task<void> {
            try {
                co_await client->request("GET", "/slow");
            } catch (const TransportException &) {
                failedUntranslated = true;
            }
        };
        auto running = requestSlow();
        QTRY_COMPARE(server->requests().size(), 1);

        client->dispose();
        QTRY_VERIFY(failedUntranslated);
        QVERIFY(awaitFailure<TransportException>(client->request("GET", "/slow")));
        QCOMPARE(server->requests().size(), 1);
    }

    // While a worker still reads the deployment's extra certificates, requests wait for them
    // without blocking, and nothing is sent.
    void requestsWaitForTheExtraCertificates_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("certificates arrive") << "certificates";
        QTest::newRow("file holds none") << "error";
        QTest::newRow("client disposed") << "dispose";
    }

    void requestsWaitForTheExtraCertificates()
    {
        QFETCH(QString, ending);
        QPromise<ExtraCaCertificates::Outcome> reading;
        reading.start();
        client = std::make_unique<ApiClient>(server->baseUrl(), kLimit, ExtraCaCertificates(reading.future()));
        client->setToken(QStringLiteral("tok-123"));
        server->on("GET", "/ping", ScriptedResponse::ok(QStringLiteral("pong")));

        std::optional<QString> outcome;
        // A named lambda: the coroutine refers to its captures until it ends.
        const auto requestPing = [&]() -> QCoro::Task<void> {
            try {
                const QJsonObject answer = co_await client->request("GET", "/ping");
                outcome = answer.value("value").toString();
            } catch (const DeploymentSettingsException &error) {
                outcome = QStringLiteral("settings: ") + error.message();
            } catch (const TransportException &) {
                outcome = QStringLiteral("closed");
            }
        };
        auto running = requestPing();
        // A request of another client, asked later, has been answered: this one would have
        // reached the server first, had it not waited.
        ApiClient other(server->baseUrl(), kLimit);
        other.setToken(QStringLiteral("tok-123"));
        await(other.request("GET", "/ping"));
        QVERIFY(!outcome);
        QCOMPARE(server->requests().size(), 1);
        server->clearRequests();

        if (ending == "dispose") {
            client->dispose();
            QTRY_COMPARE(outcome, QStringLiteral("closed")); // without waiting for the worker
        } else {
            reading.addResult(ending == "error" ? ExtraCaCertificates::Outcome{{}, QStringLiteral("证书文件中没有证书")}
                                                : ExtraCaCertificates::Outcome{{}, QString()});
            reading.finish();
            QTRY_VERIFY(outcome);
            QCOMPARE(*outcome,
                     ending == "error" ? QStringLiteral("settings: 证书文件中没有证书") : QStringLiteral("pong"));
        }
        QCOMPARE(server->requests().size(), ending == "certificates" ? 1 : 0);
        if (ending == "dispose") {
            // The late report finds nobody waiting. It reaches the client's watcher before this
            // one, made later.
            QFutureWatcher<ExtraCaCertificates::Outcome> later;
            later.setFuture(reading.future());
            QSignalSpy reported(&later, &QFutureWatcherBase::finished);
            reading.addResult(ExtraCaCertificates::Outcome{});
            reading.finish();
            QVERIFY(reported.wait());
        }
    }

    void readableErrorsAreBareMessages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("readable");
        QTest::addColumn<QString>("textForm");

        QTest::newRow("api") << "api"
                             << "失败了"
                             << "ApiException(502/-1): 失败了";
        QTest::newRow("network") << "network"
                                 << "连接中断：reset"
                                 << "NetworkException: 连接中断：reset";
        QTest::newRow("other") << "other"
                               << "TransportException: aborted"
                               << "TransportException: aborted";
        QTest::newRow("std") << "std"
                             << "boom"
                             << "boom";
    }

    void readableErrorsAreBareMessages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, readable);
        QFETCH(QString, textForm);

        auto check = [&](const std::exception &error) {
            QCOMPARE(readableApiError(error), readable);
            QCOMPARE(errorTextForm(error), textForm);
        };
        if (kind == "api")
            check(ApiException(QStringLiteral("失败了"), -1, 502));
        else if (kind == "network")
            check(NetworkException(QStringLiteral("连接中断：reset")));
        else if (kind == "other")
            check(TransportException(QStringLiteral("aborted")));
        else
            check(std::runtime_error("boom"));
    }
};

QTEST_GUILESS_MAIN(ApiClientTest)
#include "tst_api_client.moc"
