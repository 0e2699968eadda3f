#include "shell/root_state.h"
#include "shell/tidewell_app.h"

#include "api/api_exception.h"
#include "core/file_auth_session_store.h"

#include "coro_test.h"
#include "finished_replies.h"
#include "test_http_server.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using Action = ScriptedResponse::Action;

namespace {

ScriptedResponse signedIn(const QString &token)
{
    return ScriptedResponse::ok(QJsonObject{{"access_token", token}, {"user", QJsonObject{{"id", "d-1"}}}});
}

ScriptedResponse briefWithTitle(const QString &title)
{
    return ScriptedResponse::ok(QJsonObject{
        {"brief_date", "2026-12-16"},
        {"sections", QJsonArray{QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "i1"}, {"title", title}}}}}}}});
}

QStringList &loggedMessages()
{
    static QStringList messages;
    return messages;
}

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages().append(message);
}

QString firstTitle(const RootState &app)
{
    return app.brief() && !app.brief()->items().isEmpty() ? app.brief()->items().first().title() : QString();
}

} // namespace

class RootStateTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TestHttpServer> server;

    std::unique_ptr<RootState> makeApp()
    {
        RootState::Options options;
        options.apiBaseUrl = server->baseUrl();
        options.accounts = {QStringLiteral("device.test"), QStringLiteral("shared@device.test"),
                            QStringLiteral("Sharedpasswrd7")};
        options.dataDirectory = home->filePath(QStringLiteral("Tidewell"));
        options.timeout = 3s;
        auto app = std::make_unique<RootState>(options);
        app->start();
        return app;
    }

private slots:
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        server = std::make_unique<TestHttpServer>();
        server->on("POST", "/auth/device/migrate", ScriptedResponse::error(404, 1, QStringLiteral("无此账号")));
        server->on("POST", "/auth/device", signedIn(QStringLiteral("device-tok")));
        server->on("GET", "/daily-brief", briefWithTitle(QStringLiteral("今日要闻")));
    }

    void cleanup()
    {
        server.reset();
        home.reset();
    }

    void theFrameGoesBeforeTheClientItUses()
    {
        // A frame that looks at the client while it goes, as pages holding it may.
        struct Frame final : QWidget
        {
            QPointer<ApiClient> client;
            bool *clientAliveAtTheEnd;
            ~Frame() override { *clientAliveAtTheEnd = client && !client->baseUrl().isEmpty(); }
        };
        bool clientAlive = false;
        RootState::Options options;
        options.apiBaseUrl = server->baseUrl();
        options.dataDirectory = home->filePath(QStringLiteral("Tidewell"));
        auto root = std::make_unique<TidewellApp>(options);
        auto *frame = new Frame;
        frame->client = &root->state().client();
        frame->clientAliveAtTheEnd = &clientAlive;
        root->setFrame(frame);
        root.reset();
        QVERIFY(clientAlive);
    }

    void startShareOneSessionAttemptWithTheLoad()
    {
        auto app = makeApp();
        QCOMPARE(app->loadState(), BriefLoadState::Loading); // at once
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);

        QCOMPARE(server->requestsTo("POST", "/auth/device").size(), 1);
        QCOMPARE(server->requestsTo("POST", "/auth/device/migrate").size(), 1);
        QCOMPARE(firstTitle(*app), QStringLiteral("今日要闻"));
        QCOMPARE(server->requestsTo("GET", "/daily-brief").first().header("authorization"),
                 QByteArray("Bearer device-tok"));
        QVERIFY(app->error().isEmpty());
    }

    // A page that asks the backend while the program is still signing in (the stored brief is
    // on screen at once, so 我的 and 订阅 can be opened at once) waits for the sign-in and asks
    // with its token, instead of being refused for want of one.
    void aRequestMadeWhileTheSessionStartsWaitsForIt()
    {
        server->forget("POST", "/auth/device");
        server->on("POST", "/auth/device", ScriptedResponse::with(Action::Hold));
        server->on("GET", "/auth/me", ScriptedResponse::ok(QJsonObject{{"user", QJsonObject{{"id", "d-1"}}}}));
        auto app = makeApp();
        QTRY_COMPARE(server->heldCount(), 1);

        bool fetched = false;
        QString failure;
        auto fetching = [](BackendApi &api, bool &fetched, QString &failure) -> QCoro::Task<void> {
            try {
                co_await api.fetchSettings();
                fetched = true;
            } catch (const ApiException &error) {
                failure = error.message();
            }
        }(app->api(), fetched, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(server->requestsTo("GET", "/auth/me").isEmpty()); // not before the token

        QVERIFY(server->answerHeld(0, signedIn(QStringLiteral("device-tok"))));
        QTRY_VERIFY(fetched);
        QCOMPARE(server->requestsTo("GET", "/auth/me").first().header("authorization"),
                 QByteArray("Bearer device-tok"));
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);
    }

    // The first load waits for the start's check of a stored e-mail session, so the brief is
    // asked for once, with a token known to be good.
    void storedSessionIsCheckedBeforeTheBriefIsFetched_data()
    {
        QTest::addColumn<ScriptedResponse>("me");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QByteArray>("briefAuthorization");
        QTest::newRow("token accepted") << ScriptedResponse::ok(QJsonObject{{"email", "reader@example.com"}})
                                        << QStringList{"/auth/me", "/daily-brief"} << QByteArray("Bearer stored-tok");
        QTest::newRow("token rejected") << ScriptedResponse::error(401, 1, QStringLiteral("令牌无效"))
                                        << QStringList{"/auth/me", "/auth/device/migrate", "/auth/device",
                                                       "/daily-brief"}
                                        << QByteArray("Bearer device-tok");
    }

    void storedSessionIsCheckedBeforeTheBriefIsFetched()
    {
        QFETCH(ScriptedResponse, me);
        QFETCH(QStringList, paths);
        QFETCH(QByteArray, briefAuthorization);
        server->on("GET", "/auth/me", ScriptedResponse::with(Action::Hold));
        FileAuthSessionStore store(home->filePath(QStringLiteral("Tidewell")));
        await(store.save(
            AuthSession(QStringLiteral("stored-tok"), QStringLiteral("u-1"), QStringLiteral("reader@example.com"))));

        auto app = makeApp();
        // The check is answered once it is at the server: by then the start has asked for
        // whatever it does not make wait for the check.
        QTRY_COMPARE(server->heldCount(), 1);
        QVERIFY(server->answerHeld(0, me));
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);
        QStringList requested;
        for (const RecordedRequest &request : server->requests()) {
            const QString target = QString::fromUtf8(request.target.split('?').first());
            requested.append(target.sliced(target.indexOf(QStringLiteral("/api/v1")) + 7));
        }
        QCOMPARE(requested, paths);
        QCOMPARE(server->requestsTo("GET", "/daily-brief").first().header("authorization"), briefAuthorization);
        QVERIFY(!app->reauthenticating());
    }

    void unreachableStartFailsThenRefreshRetriesTheWholeStart()
    {
        server->forget("POST", "/auth/device/migrate");
        server->on("POST", "/auth/device/migrate", ScriptedResponse::with(Action::DropBeforeHead));
        auto app = makeApp();
        QTRY_COMPARE(app->loadState(), BriefLoadState::Failed);
        // Sent once: whether the migration happened is unknown, so it is tried at the next start.
        QCOMPARE(app->error(), QStringLiteral("连接在请求发出后中断，无法确认是否已生效"));
        QCOMPARE(server->requestsTo("POST", "/auth/device/migrate").size(), 1);
        QVERIFY(server->requestsTo("POST", "/auth/device").isEmpty());

        server->forget("POST", "/auth/device/migrate");
        server->on("POST", "/auth/device/migrate", ScriptedResponse::error(404, 1, QStringLiteral("无此账号")));
        app->load();
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);
        QCOMPARE(server->requestsTo("POST", "/auth/device").size(), 1);
    }

    void newestLoadWins_data()
    {
        QTest::addColumn<ScriptedResponse>("olderAnswer");
        QTest::newRow("older succeeds later") << briefWithTitle(QStringLiteral("旧"));
        QTest::newRow("older fails later") << ScriptedResponse::error(500, 1, QStringLiteral("旧的失败"));
    }

    void newestLoadWins()
    {
        QFETCH(ScriptedResponse, olderAnswer);
        FinishedReplies replies;
        auto app = makeApp();
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);

        // Both loads wait at the server; the newer is answered first, the older after it.
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::with(Action::Hold));
        app->load();
        app->load();
        QTRY_COMPARE(server->heldCount(), 2);
        QVERIFY(server->answerHeld(1, briefWithTitle(QStringLiteral("新"))));
        QTRY_COMPARE(firstTitle(*app), QStringLiteral("新"));
        QCOMPARE(app->loadState(), BriefLoadState::Ready);

        int changes = 0;
        connect(app.get(), &RootState::stateChanged, this, [&] { ++changes; });
        const int read = replies.count();
        QVERIFY(server->answerHeld(0, olderAnswer));
        QTRY_COMPARE(replies.count(), read + 1); // the older answer has been read
        QCOMPARE(changes, 0);
        QCOMPARE(firstTitle(*app), QStringLiteral("新"));
        QCOMPARE(app->loadState(), BriefLoadState::Ready);
    }

    void rejectedTokenSignsInAgainAndReloads()
    {
        auto app = makeApp();
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);

        server->forget("POST", "/auth/device");
        server->forget("GET", "/daily-brief");
        server->on("POST", "/auth/device", signedIn(QStringLiteral("device-tok-2")));
        server->on("GET", "/daily-brief", ScriptedResponse::error(401, 1, QStringLiteral("令牌无效")));
        server->on("GET", "/daily-brief", briefWithTitle(QStringLiteral("重新加载")));
        QList<BriefLoadState> states;
        connect(app.get(), &RootState::stateChanged, this, [&] { states.append(app->loadState()); });

        app->load();
        QTRY_COMPARE(firstTitle(*app), QStringLiteral("重新加载"));
        QTRY_VERIFY(!app->reauthenticating());
        QCOMPARE(app->loadState(), BriefLoadState::Ready);
        QCOMPARE(app->client().token(), QStringLiteral("device-tok-2"));
        QCOMPARE(server->requestsTo("GET", "/daily-brief").last().header("authorization"),
                 QByteArray("Bearer device-tok-2"));
        // loading, then the brief cleared (idle) and loading again, then ready; never failed.
        QVERIFY(states.contains(BriefLoadState::Idle));
        QVERIFY(!states.contains(BriefLoadState::Failed));
        QCOMPARE(states.last(), BriefLoadState::Ready);
    }

    void accountChangeClearsTheBriefAtOnce()
    {
        auto app = makeApp();
        QTRY_COMPARE(app->loadState(), BriefLoadState::Ready);
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::with(Action::Hold));

        std::optional<bool> briefGoneWhenIdle;
        connect(app.get(), &RootState::stateChanged, this, [&] {
            if (app->loadState() == BriefLoadState::Idle)
                briefGoneWhenIdle = !app->brief().has_value();
        });
        app->onAccountChanged();
        QCOMPARE(briefGoneWhenIdle, true);
        QCOMPARE(app->loadState(), BriefLoadState::Loading);
        QVERIFY(!app->brief());
        QTRY_COMPARE(server->heldCount(), 1);
        QVERIFY(server->answerHeld(0, briefWithTitle(QStringLiteral("换号后"))));
        QTRY_COMPARE(firstTitle(*app), QStringLiteral("换号后"));
    }

    void failedSessionStartShowsItsMessage()
    {
        server->forget("POST", "/auth/device");
        server->on("POST", "/auth/device", ScriptedResponse::error(503, 1, QStringLiteral("服务维护中")));
        auto app = makeApp();
        QTRY_COMPARE(app->loadState(), BriefLoadState::Failed);
        QCOMPARE(app->error(), QStringLiteral("服务维护中"));
        QVERIFY(server->requestsTo("GET", "/daily-brief").isEmpty());
    }

    void removingTheRootDuringALoadIsQuiet()
    {
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::with(Action::Hold));
        auto app = makeApp();
        QTRY_COMPARE(server->heldCount(), 1); // the load waits for its answer

        int changes = 0;
        connect(app.get(), &RootState::stateChanged, this, [&] { ++changes; });
        loggedMessages().clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        app.reset(); // aborts the request; nothing may touch the root afterwards
        // The client closed the connection: the request was still running and was aborted.
        QTRY_COMPARE(server->heldCount(), 0);
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);

        QCOMPARE(changes, 0);
        QCOMPARE(loggedMessages(), QStringList());
    }
};

QTEST_MAIN(RootStateTest)
#include "tst_root_state.moc"
