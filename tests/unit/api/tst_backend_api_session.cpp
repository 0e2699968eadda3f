#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/backend_api.h"
#include "core/file_auth_session_store.h"
#include "core/file_device_identity_store.h"

#include "coro_test.h"
#include "test_http_server.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using Action = ScriptedResponse::Action;

namespace {

const DeviceAccountSettings kAccounts{QStringLiteral("device.test"), QStringLiteral(" Legacy@Device.test "),
                                      QStringLiteral("Sharedpasswrd7")};

ScriptedResponse signedIn(const QString &token, const QString &email = QStringLiteral("dev@device.test"))
{
    return ScriptedResponse::ok(
        QJsonObject{{"access_token", token}, {"user", QJsonObject{{"id", "u-1"}, {"email", email}}}});
}

QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class BackendApiSessionTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<BackendApi> api;

    QString dataDir() const { return home->filePath(QStringLiteral("Tidewell")); }

    void makeApi(const QString &baseUrl, DeviceAccountSettings accounts = kAccounts)
    {
        api.reset();
        client = std::make_unique<ApiClient>(baseUrl, 1s);
        api = std::make_unique<BackendApi>(*client, std::move(accounts), dataDir());
        // As the application does: a rejected token drops the session and signs in again.
        client->setOnUnauthorized([this]() -> QCoro::Task<void> { co_await api->handleUnauthorized(); });
    }

    std::optional<DeviceIdentity> storedIdentity() const { return await(FileDeviceIdentityStore(dataDir()).load()); }

    void storeIdentity(bool migrationPending)
    {
        await(FileDeviceIdentityStore(dataDir()).save(
            DeviceIdentity(QString(48, u'a'), QString(64, u'b'), migrationPending)));
    }

    std::optional<AuthSession> storedSession() const { return await(FileAuthSessionStore(dataDir()).load()); }

private slots:
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        server = std::make_unique<TestHttpServer>();
        makeApi(server->baseUrl());
    }

    void cleanup()
    {
        api.reset();
        client.reset();
        server.reset();
        home.reset();
    }

    void firstStartWithBackendUnreachableKeepsMigrationPending()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString closed = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
        probe.close();
        makeApi(closed);

        const std::optional<QString> message = await(api->ensureSession());
        QVERIFY(message && message->startsWith(QStringLiteral("无法连接后端（") + closed));
        const std::optional<DeviceIdentity> identity = storedIdentity();
        QVERIFY(identity && identity->isValid() && identity->migrationPending());

        // Next attempt, backend back: the migration is tried again with the same identity.
        makeApi(server->baseUrl());
        server->on("POST", "/auth/device/migrate", signedIn(QStringLiteral("migrated")));
        QCOMPARE(await(api->ensureSession()), std::nullopt);
        const QJsonObject sent = bodyOf(server->requestsTo("POST", "/auth/device/migrate").first());
        QCOMPARE(sent.value("device_id").toString(), identity->deviceId());
        QVERIFY(!storedIdentity()->migrationPending());
    }

    void migrationOutcomeDecidesTheDeviceSignIn_data()
    {
        QTest::addColumn<ScriptedResponse>("migration");
        QTest::addColumn<QString>("expectedMessage"); // empty: none
        QTest::addColumn<bool>("deviceSignIn");
        QTest::addColumn<bool>("pendingAfter");
        QTest::addColumn<QString>("tokenAfter");

        QTest::newRow("migrated") << signedIn("legacy-moved") << "" << false << false << "legacy-moved";
        QTest::newRow("refused 401") << ScriptedResponse::error(401, 1, "不是设备账号") << "" << true << false
                                     << "device-tok";
        QTest::newRow("refused 404") << ScriptedResponse::error(404, 1, "无此账号") << "" << true << false
                                     << "device-tok";
        QTest::newRow("answer without token") << signedIn("") << "" << true << false << "device-tok";
        QTest::newRow("server error 503")
            << ScriptedResponse::error(503, 1, "维护中") << "维护中" << false << true << "";
        QTest::newRow("too many requests 429")
            << ScriptedResponse::error(429, 1, "太频繁") << "太频繁" << false << true << "";
    }

    void migrationOutcomeDecidesTheDeviceSignIn()
    {
        QFETCH(ScriptedResponse, migration);
        QFETCH(QString, expectedMessage);
        QFETCH(bool, deviceSignIn);
        QFETCH(bool, pendingAfter);
        QFETCH(QString, tokenAfter);
        server->on("POST", "/auth/device/migrate", migration);
        server->on("POST", "/auth/device", signedIn("device-tok"));

        const std::optional<QString> message = await(api->ensureSession());
        QCOMPARE(message.value_or(QString()), expectedMessage);
        QCOMPARE(server->requestsTo("POST", "/auth/device").size(), deviceSignIn ? 1 : 0);
        QCOMPARE(storedIdentity()->migrationPending(), pendingAfter);
        QCOMPARE(client->token().value_or(QString()), tokenAfter);

        const RecordedRequest sent = server->requestsTo("POST", "/auth/device/migrate").first();
        QCOMPARE(sent.body, "{\"legacy_email\":\"legacy@device.test\",\"legacy_password\":\"Sharedpasswrd7\","
                            "\"device_id\":\""
                                + storedIdentity()->deviceId().toUtf8() + "\",\"device_secret\":\""
                                + storedIdentity()->deviceSecret().toUtf8() + "\",\"display_name\":\"桌面用户\"}");
    }

    void settledIdentitySignsInAsDeviceOnly()
    {
        storeIdentity(false);
        server->on("POST", "/auth/device", signedIn("device-tok"));

        QCOMPARE(await(api->ensureSession()), std::nullopt);
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().first().body, "{\"device_id\":\"" + QByteArray(48, 'a') + "\",\"device_secret\":\""
                                                      + QByteArray(64, 'b') + "\",\"display_name\":\"桌面用户\"}");
        QCOMPARE(client->token(), QStringLiteral("device-tok"));

        QCOMPARE(await(api->ensureSession()), std::nullopt); // token in force: nothing sent
        QCOMPARE(server->requests().size(), 1);
    }

    void deviceSignInFailuresGiveMessages_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no token") << signedIn("") << "登录失败：服务端未返回令牌";
        QTest::newRow("backend error") << ScriptedResponse::error(500, 9, "内部错误") << "内部错误";
        QTest::newRow("head never comes")
            << ScriptedResponse::with(Action::HangBeforeHead) << "网络有点慢，稍等一会儿再试一次";
    }

    void deviceSignInFailuresGiveMessages()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, expected);
        storeIdentity(false);
        server->on("POST", "/auth/device", answer);

        QCOMPARE(await(api->ensureSession()), expected);
        QVERIFY(!client->hasToken());
    }

    void unsavableIdentityGivesTheDiskMessage()
    {
        QFile blocker(dataDir()); // a file where the data folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const std::optional<QString> message = await(api->ensureSession());
        QVERIFY(message && message->startsWith(QStringLiteral("无法保存设备身份，请检查磁盘权限：")));
        QVERIFY(server->requests().isEmpty());
    }

    void legacyAddressOutsideTheDeviceDomainEndsTheAttempt()
    {
        makeApi(server->baseUrl(),
                {QStringLiteral("device.test"), QStringLiteral("shared@mail.test"), QStringLiteral("Sharedpasswrd7")});
        try {
            await(api->ensureSession());
            QFAIL("expected an argument error");
        } catch (const ArgumentException &error) {
            QCOMPARE(error.message(), QStringLiteral("只允许迁移设备账号（@device.test）"));
        }
        QVERIFY(server->requests().isEmpty());
    }

    void loginSendsNormalisedAddressSavesSessionAndMergesDevice()
    {
        storeIdentity(false);
        server->on("POST", "/auth/login", signedIn("mail-tok", ""));
        server->on("POST", "/auth/device/merge", ScriptedResponse::ok(QJsonObject{}));
        client->setToken(QStringLiteral("device-tok"));

        QCOMPARE(await(api->login(QStringLiteral("  Reader@Example.COM "), QStringLiteral(" pass word1 "))),
                 std::nullopt);

        const RecordedRequest login = server->requestsTo("POST", "/auth/login").first();
        QCOMPARE(login.body, QByteArray(R"({"email":"reader@example.com","password":" pass word1 "})"));
        QCOMPARE(login.header("authorization"), QByteArray("Bearer device-tok"));
        const RecordedRequest merge = server->requestsTo("POST", "/auth/device/merge").first();
        QCOMPARE(merge.header("authorization"), QByteArray("Bearer mail-tok"));
        QCOMPARE(bodyOf(merge).value("device_secret").toString(), QString(64, u'b'));

        const AuthSession expected(QStringLiteral("mail-tok"), QStringLiteral("u-1"),
                                   QStringLiteral("reader@example.com"));
        QCOMPARE(api->session(), expected);
        QCOMPARE(storedSession(), expected);
        QFile file(dataDir() + "/auth_session.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("mail-tok")); // the token is stored protected
    }

    void registerSendsDisplayNameOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("blank") << "   " << QByteArray(R"({"email":"a@b.c","password":"abcdefg1"})");
        QTest::newRow("trimmed") << " 小王 "
                                 << QByteArray(R"({"email":"a@b.c","password":"abcdefg1","display_name":"小王"})");
    }

    void registerSendsDisplayNameOnlyWhenGiven()
    {
        QFETCH(QString, displayName);
        QFETCH(QByteArray, body);
        server->on("POST", "/auth/register", signedIn("mail-tok", "a@b.c"));

        QCOMPARE(await(api->registerAccount(QStringLiteral("A@B.c"), QStringLiteral("abcdefg1"), displayName)),
                 std::nullopt);
        QCOMPARE(server->requestsTo("POST", "/auth/register").first().body, body);
        QVERIFY(server->requestsTo("POST", "/auth/device/merge").isEmpty()); // no identity stored
    }

    void failedLoginKeepsTheDeviceSession_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no token") << signedIn("") << "登录失败：服务端未返回令牌";
        QTest::newRow("wrong password") << ScriptedResponse::error(401, 2, "邮箱或密码错误") << "邮箱或密码错误";
    }

    void failedLoginKeepsTheDeviceSession()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, expected);
        server->on("POST", "/auth/login", answer);
        client->setToken(QStringLiteral("device-tok"));

        QCOMPARE(await(api->login(QStringLiteral("a@b.c"), QStringLiteral("abcdefg1"))), expected);
        QCOMPARE(client->token(), QStringLiteral("device-tok"));
        QCOMPARE(api->session(), std::nullopt);
        QCOMPARE(storedSession(), std::nullopt);
        QVERIFY(server->requestsTo("POST", "/auth/device").isEmpty()); // no re-sign-in
    }

    void mergeRejectedDropsTheNewSessionAgain()
    {
        storeIdentity(false);
        server->on("POST", "/auth/login", signedIn("mail-tok", "a@b.c"));
        server->on("POST", "/auth/device/merge", ScriptedResponse::error(401, 1, "令牌无效"));
        server->on("POST", "/auth/device", signedIn("device-tok-2"));
        client->setToken(QStringLiteral("device-tok"));

        QCOMPARE(await(api->login(QStringLiteral("a@b.c"), QStringLiteral("abcdefg1"))), std::nullopt);
        QCOMPARE(api->session(), std::nullopt);
        QCOMPARE(client->token(), QStringLiteral("device-tok-2"));
        QCOMPARE(storedSession(), std::nullopt);
    }

    void restoreSessionFollowsTheBackendsAnswer_data()
    {
        QTest::addColumn<ScriptedResponse>("me");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("emailAfter"); // of the session in force and on disk; empty: none

        QTest::newRow("accepted, e-mail refreshed")
            << ScriptedResponse::ok(QJsonObject{{"email", "new@b.c"}}) << true << "new@b.c";
        QTest::newRow("accepted, empty e-mail keeps stored")
            << ScriptedResponse::ok(QJsonObject{}) << true << "old@b.c";
        QTest::newRow("rejected 401") << ScriptedResponse::error(401, 1, "令牌过期") << false << "";
        QTest::newRow("backend 503: offline start") << ScriptedResponse::error(503, 1, "维护中") << true << "old@b.c";
        QTest::newRow("connection dropped: offline start")
            << ScriptedResponse::with(Action::DropBeforeHead) << true << "old@b.c";
    }

    void restoreSessionFollowsTheBackendsAnswer()
    {
        QFETCH(ScriptedResponse, me);
        QFETCH(bool, restored);
        QFETCH(QString, emailAfter);
        await(FileAuthSessionStore(dataDir()).save(AuthSession("mail-tok", "u-1", "old@b.c")));
        const QDateTime writtenAt = QFileInfo(dataDir() + "/auth_session.json").lastModified();
        server->on("GET", "/auth/me", me);
        int callbacks = 0;
        client->setOnUnauthorized([&]() -> QCoro::Task<void> {
            ++callbacks;
            co_return;
        });

        QCOMPARE(await(api->restoreSession()), restored);
        QCOMPARE(callbacks, 0);
        QCOMPARE(server->requestsTo("GET", "/auth/me").first().header("authorization"), QByteArray("Bearer mail-tok"));
        if (emailAfter.isEmpty()) {
            QCOMPARE(api->session(), std::nullopt);
            QVERIFY(!client->hasToken());
            QVERIFY(!QFile::exists(dataDir() + "/auth_session.json"));
        } else {
            QCOMPARE(api->session()->email(), emailAfter);
            QCOMPARE(client->token(), QStringLiteral("mail-tok"));
            QCOMPARE(storedSession()->email(), emailAfter);
        }
        if (me.status == 503)
            QCOMPARE(QFileInfo(dataDir() + "/auth_session.json").lastModified(), writtenAt);
    }

    void whatHappensDuringTheRestoreHasTheLastWord_data()
    {
        QTest::addColumn<bool>("signIn"); // else a sign-out
        QTest::newRow("a sign-in") << true;
        QTest::newRow("a sign-out") << false;
    }

    void whatHappensDuringTheRestoreHasTheLastWord()
    {
        QFETCH(bool, signIn);
        await(FileAuthSessionStore(dataDir()).save(AuthSession("old-tok", "u-1", "old@b.c")));
        server->on("GET", "/auth/me", ScriptedResponse::with(Action::Hold));
        server->on("POST", "/auth/login", signedIn("new-tok", "new@b.c"));

        // The restore's question is at the server when the account changes; its answer comes
        // after that.
        auto restoring = api->restoreSession();
        QTRY_COMPARE(server->heldCount(), 1);
        if (signIn)
            QCOMPARE(await(api->login(QStringLiteral("new@b.c"), QStringLiteral("abcdefg1"))), std::nullopt);
        else
            await(api->logout());
        QVERIFY(server->answerHeld(0, ScriptedResponse::ok(QJsonObject{{"email", "confirmed@b.c"}})));
        QCOMPARE(await(std::move(restoring)), signIn);

        if (signIn) {
            QCOMPARE(api->session(), AuthSession("new-tok", "u-1", "new@b.c"));
            QCOMPARE(client->token(), QStringLiteral("new-tok"));
            QCOMPARE(storedSession(), AuthSession("new-tok", "u-1", "new@b.c"));
        } else {
            QCOMPARE(api->session(), std::nullopt);
            QVERIFY(!client->hasToken());
            QCOMPARE(storedSession(), std::nullopt);
        }
    }

    void anEmailSignInDuringTheDeviceSignInKeepsItsToken()
    {
        storeIdentity(false);
        server->on("POST", "/auth/device", ScriptedResponse::with(Action::Hold));
        server->on("POST", "/auth/login", signedIn("mail-tok", "a@b.c"));

        auto starting = api->ensureSession();
        QTRY_COMPARE(server->heldCount(), 1);
        QCOMPARE(await(api->login(QStringLiteral("a@b.c"), QStringLiteral("abcdefg1"))), std::nullopt);
        QVERIFY(server->answerHeld(0, signedIn("device-tok")));
        QCOMPARE(await(std::move(starting)), std::nullopt);

        // The device's answer came last; the e-mail account stays in force.
        QCOMPARE(client->token(), QStringLiteral("mail-tok"));
        QCOMPARE(api->session()->email(), QStringLiteral("a@b.c"));
    }

    void restoreSessionWithDeviceTokenInForceReadsNothing()
    {
        await(FileAuthSessionStore(dataDir()).save(AuthSession("mail-tok", "u-1", "old@b.c")));
        client->setToken(QStringLiteral("device-tok"));

        QCOMPARE(await(api->restoreSession()), false);
        QCOMPARE(api->session(), std::nullopt);
        QCOMPARE(client->token(), QStringLiteral("device-tok"));
        QVERIFY(server->requests().isEmpty());
    }

    void logoutForgetsTheSessionWithoutAskingTheBackend()
    {
        server->on("POST", "/auth/login", signedIn("mail-tok", "a@b.c"));
        QCOMPARE(await(api->login(QStringLiteral("a@b.c"), QStringLiteral("abcdefg1"))), std::nullopt);
        server->clearRequests();

        await(api->logout());
        QCOMPARE(api->session(), std::nullopt);
        QVERIFY(!client->hasToken());
        QCOMPARE(storedSession(), std::nullopt);
        QVERIFY(server->requests().isEmpty());
    }

    void changePasswordReportsWithoutReSignIn()
    {
        server->on("POST", "/auth/me/password", ScriptedResponse::error(401, 3, "当前密码不正确"));
        client->setToken(QStringLiteral("mail-tok"));

        QCOMPARE(await(api->changePassword(QStringLiteral("old pass1"), QStringLiteral("newpass22"))),
                 QStringLiteral("当前密码不正确"));
        QCOMPARE(server->requests().first().body,
                 QByteArray(R"({"current_password":"old pass1","new_password":"newpass22"})"));
        QCOMPARE(client->token(), QStringLiteral("mail-tok")); // no 401 handling
    }

    void saveSettingsSendsOnlyTheGivenValuesInOrder()
    {
        server->on("PUT", "/auth/me/settings", ScriptedResponse::ok(QJsonObject{{"push_time", "07:30"}}));
        client->setToken(QStringLiteral("tok"));

        const UserSettings saved = await(api->saveSettings({.pushTime = QStringLiteral("07:30")}));
        QCOMPARE(saved.pushTime(), QStringLiteral("07:30"));
        await(api->saveSettings({.pushTime = QStringLiteral("09:00"),
                                 .timezone = QStringLiteral("Asia/Tokyo"),
                                 .ttsVoice = QStringLiteral("晓晓"),
                                 .ttsSpeed = 1.25}));
        await(api->saveSettings({.ttsSpeed = 0.5}));

        QCOMPARE(server->requests()[0].body, QByteArray(R"({"push_time":"07:30"})"));
        QCOMPARE(server->requests()[1].body,
                 QByteArray(R"({"push_time":"09:00","timezone":"Asia/Tokyo","tts_voice":"晓晓","tts_speed":1.25})"));
        QCOMPARE(server->requests()[2].body, QByteArray(R"({"tts_speed":0.5})"));
    }

    void knownSettingsAreTheLastAnswerForTheTokenInForce()
    {
        server->on("GET", "/auth/me", ScriptedResponse::ok(QJsonObject{{"tts_voice", "中文男声"}, {"tts_speed", 1.5}}));
        server->on("PUT", "/auth/me/settings",
                   ScriptedResponse::ok(QJsonObject{{"tts_voice", "中文男声"}, {"tts_speed", 2.0}}));
        QVERIFY(!api->knownSettings());
        client->setToken(QStringLiteral("tok"));
        await(api->fetchSettings());
        QCOMPARE(api->knownSettings()->ttsVoice(), QStringLiteral("中文男声"));
        QCOMPARE(api->knownSettings()->ttsSpeed(), 1.5);
        // A save's answer replaces them: what 我的 changes, readers of the preferences see.
        await(api->saveSettings({.ttsSpeed = 2.0}));
        QCOMPARE(api->knownSettings()->ttsSpeed(), 2.0);
        // Another account's token: those were not its preferences.
        client->setToken(QStringLiteral("other"));
        QVERIFY(!api->knownSettings());
    }

    void userSettingsReadDefaultsAndRejectWrongTypes()
    {
        const UserSettings defaults = UserSettings::fromJson(QJsonObject{{"tts_voice", QJsonValue()}});
        QCOMPARE(defaults.pushTime(), QStringLiteral("08:00"));
        QCOMPARE(defaults.timezone(), QStringLiteral("Asia/Shanghai"));
        QCOMPARE(defaults.ttsSpeed(), 1.0);
        QVERIFY(defaults.pushEnabled());
        QVERIFY(defaults.canChangePassword());
        QVERIFY(!UserSettings::fromJson(QJsonObject{{"auth_provider", "wechat"}}).canChangePassword());
        QVERIFY_THROWS_EXCEPTION(FormatException, UserSettings::fromJson(QJsonObject{{"tts_speed", "fast"}}));

        const UserSettings changed = UserSettings::fromJson(QJsonObject{{"email", "a@b.c"}, {"push_enabled", false}})
                                         .copyWith({.timezone = QStringLiteral("UTC")});
        QCOMPARE(changed.timezone(), QStringLiteral("UTC"));
        QCOMPARE(changed.email(), QStringLiteral("a@b.c"));
        QVERIFY(!changed.pushEnabled());
    }

    void signInAnswerOfWrongShapeIsAGeneralError()
    {
        server->on("POST", "/auth/login", ScriptedResponse::ok(QJsonObject{{"access_token", "t"}, {"user", "me"}}));
        QVERIFY_THROWS_EXCEPTION(FormatException,
                                 await(api->login(QStringLiteral("a@b.c"), QStringLiteral("abcdefg1"))));
        QVERIFY(!client->hasToken());
    }
};

QTEST_GUILESS_MAIN(BackendApiSessionTest)
#include "tst_backend_api_session.moc"
