// A request that must not act twice at the backend goes out once, whatever the connection does:
// Qt sends a request again when its connection closes before any byte of the answer, and the
// first one may already have registered the account, changed the password or made the topic.
#include "api/api_client.h"
#include "api/backend_api.h"
#include "api/unknown_outcome_exception.h"
#include "core/file_device_identity_store.h"

#include "coro_test.h"
#include "test_http_server.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using Action = ScriptedResponse::Action;

namespace {

const QString kUnknown = QStringLiteral("连接在请求发出后中断，无法确认是否已生效");

ScriptedResponse signedIn(const QString &token)
{
    return ScriptedResponse::ok(
        QJsonObject{{"access_token", token}, {"user", QJsonObject{{"id", "u-1"}, {"email", "me@example.com"}}}});
}

// What an operation gave: "ok", its message, or the text form of what it raised.
QString outcomeOf(QCoro::Task<std::optional<QString>> &&operation)
{
    return await(std::move(operation)).value_or(QStringLiteral("ok"));
}

template<typename T>
QString failureOf(QCoro::Task<T> &&operation)
{
    try {
        await(std::move(operation));
    } catch (const TidewellException &error) {
        return error.toString();
    }
    return QStringLiteral("ok");
}

} // namespace

class RequestsSentOnceTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir home;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<BackendApi> api;

private slots:
    void init()
    {
        server = std::make_unique<TestHttpServer>();
        client = std::make_unique<ApiClient>(server->baseUrl(), 3s);
        api = std::make_unique<BackendApi>(*client,
                                           DeviceAccountSettings{QStringLiteral("device.test"),
                                                                 QStringLiteral("legacy@device.test"),
                                                                 QStringLiteral("Sharedpasswrd7")},
                                           home.filePath(QStringLiteral("Tidewell")));
    }

    void cleanup()
    {
        api.reset();
        client.reset();
        server.reset();
        QDir(home.filePath(QStringLiteral("Tidewell"))).removeRecursively();
    }

    void aDroppedConnectionLeavesTheOutcomeUnknown_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("dropped"); // the path whose connection closes after the request
        QTest::addColumn<QString>("outcome");

        QTest::newRow("sign-in") << "login"
                                 << "/auth/login" << kUnknown;
        // Whether the account was made, a sign-in with the same credentials tells.
        QTest::newRow("registration, account not made") << "register"
                                                        << "/auth/register" << kUnknown;
        QTest::newRow("registration, account made") << "register, then signed in"
                                                    << "/auth/register"
                                                    << "ok";
        QTest::newRow("password change") << "password"
                                         << "/auth/me/password"
                                         << "连接在请求发出后中断，密码可能已经修改成功；下次登录请使用新密码";
        QTest::newRow("preset topic") << "preset"
                                      << "/topics"
                                      << "NetworkException: " + kUnknown;
        QTest::newRow("custom topic") << "custom"
                                      << "/topics"
                                      << "NetworkException: " + kUnknown;
        // Tried again at the next start.
        QTest::newRow("legacy migration") << "migrate"
                                          << "/auth/device/migrate" << kUnknown;
        QTest::newRow("merging the device's data") << "merge"
                                                   << "/auth/device/merge"
                                                   << "ok";
    }

    void aDroppedConnectionLeavesTheOutcomeUnknown()
    {
        QFETCH(QString, operation);
        QFETCH(QString, dropped);
        QFETCH(QString, outcome);
        server->on("POST", dropped, ScriptedResponse::with(Action::DropBeforeHead));
        server->on("POST", "/auth/login",
                   operation == "register" ? ScriptedResponse::error(401, 40101, QStringLiteral("邮箱或密码错误"))
                                           : signedIn(QStringLiteral("mail-tok")));
        if (operation == "migrate" || operation == "merge")
            await(FileDeviceIdentityStore(home.filePath(QStringLiteral("Tidewell")))
                      .save(DeviceIdentity(QString(48, u'a'), QString(64, u'b'), operation == "migrate")));
        client->setToken(QStringLiteral("tok"));

        QString got;
        if (operation == "login" || operation == "merge")
            got = outcomeOf(api->login(QStringLiteral("me@example.com"), QStringLiteral("secret12")));
        else if (operation.startsWith("register"))
            got = outcomeOf(api->registerAccount(QStringLiteral("me@example.com"), QStringLiteral("secret12"), {}));
        else if (operation == "password")
            got = outcomeOf(api->changePassword(QStringLiteral("old secret1"), QStringLiteral("new secret2")));
        else if (operation == "preset")
            got = failureOf(api->createPresetTopic(QStringLiteral("semiconductor")));
        else if (operation == "custom")
            got = failureOf(api->createCustomTopic(QStringLiteral("低轨卫星"), {QStringLiteral("卫星")}));
        else if (operation == "migrate") {
            client->setToken(std::nullopt);
            got = outcomeOf(api->ensureSession());
        }

        QCOMPARE(got, outcome);
        QCOMPARE(server->requestsTo("POST", dropped).size(), 1);
        if (operation.startsWith("register"))
            QCOMPARE(server->requestsTo("POST", "/auth/login").size(), 1);
        if (outcome == "ok" && operation != "merge")
            QCOMPARE(client->token(), QStringLiteral("mail-tok"));
    }

    void requestsThatMayActTwiceAreStillSentAgain()
    {
        // The device sign-in: the same credentials again do no harm.
        server->on("POST", "/auth/device", ScriptedResponse::with(Action::DropBeforeHead));
        const auto error = awaitFailure<NetworkException>(
            api->account().deviceLogin(QString(48, u'a'), QString(64, u'b')));
        QVERIFY(error);
        QVERIFY(error->message().startsWith(QStringLiteral("连接中断：")));
        QVERIFY(server->requestsTo("POST", "/auth/device").size() > 1);
    }
};

QTEST_GUILESS_MAIN(RequestsSentOnceTest)
#include "tst_requests_sent_once.moc"
