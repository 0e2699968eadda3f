#include "shell/root_state.h"

#include "api/brief_store.h"
#include "core/file_auth_session_store.h"
#include "core/file_device_identity_store.h"

#include "coro_test.h"
#include "file_size_limit.h"
#include "test_http_server.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Action = ScriptedResponse::Action;

namespace {

const QString deviceId = u"0123456789abcdef0123456789abcdef"_s;
const QString deviceSecret = deviceId + deviceId;
const QString userId = u"u-7"_s;
const QDateTime clockNow = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
const AccountKey device = AccountKey::forDevice(deviceId);
const AccountKey email = AccountKey::forEmailAccount(userId, u"reader@example.com"_s);

QJsonObject briefJson(const QString &date, const QString &title, int items = 1)
{
    QJsonArray array;
    for (int i = 0; i < items; ++i)
        array.append(QJsonObject{{"id", u"i%1"_s.arg(i)}, {"title", title}});
    return QJsonObject{{"brief_date", date}, {"sections", QJsonArray{QJsonObject{{"items", array}}}}};
}

ScriptedResponse signedIn(const QString &token)
{
    return ScriptedResponse::ok(QJsonObject{{"access_token", token}, {"user", QJsonObject{{"id", "d-1"}}}});
}

QString firstTitle(const RootState &root)
{
    return root.brief() && !root.brief()->items().isEmpty() ? root.brief()->items().first().title() : QString();
}

QStringList pathsOf(const QList<RecordedRequest> &requests)
{
    QStringList paths;
    for (const RecordedRequest &request : requests)
        paths.append(QString::fromUtf8(request.method + ' ' + request.target.split('?').first().mid(7)));
    return paths;
}

} // namespace

// The root with the local store: what is on screen before the backend answers, after it fails
// and when it is back; the retries; the read marks that wait; whose store is shown.
class RootOfflineTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TestHttpServer> server;
    BriefRetry::Schedule schedule{1h};

    QString dataDir() const { return home->filePath(u"Tidewell"_s); }

    // A start as the program makes it: the store read, shown, then the session and the load.
    std::unique_ptr<RootState> start()
    {
        RootState::Options options;
        options.apiBaseUrl = server->baseUrl();
        options.accounts = {u"device.test"_s, u"shared@device.test"_s, u"Sharedpasswrd7"_s};
        options.dataDirectory = dataDir();
        options.timeout = 3s;
        options.retrySchedule = schedule;
        options.watchReachability = false;
        options.clock = [] { return clockNow; };
        auto root = std::make_unique<RootState>(options);
        root->showStored(StoredBriefAtStart::read(dataDir()));
        root->start();
        return root;
    }

    void seedDevice() { await(FileDeviceIdentityStore(dataDir()).save(DeviceIdentity(deviceId, deviceSecret, false))); }
    void seedSession()
    {
        await(FileAuthSessionStore(dataDir()).save(AuthSession(u"stored-tok"_s, userId, u"reader@example.com"_s)));
    }
    void seedBrief(const AccountKey &account, const QString &date, const QString &title, int items = 1)
    {
        QVERIFY(BriefStore(dataDir()).keep(
            account, {DailyBrief::fromJson(briefJson(date, title, items)), clockNow.addSecs(-3600)}, true, clockNow));
    }
    std::optional<StoredBrief> storedToday(RootState &root, const AccountKey &account)
    {
        await(root.api().offline().settled());
        return BriefStore(dataDir()).today(account);
    }

private slots:
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        server = std::make_unique<TestHttpServer>();
        schedule = {1h};
        server->on("POST", "/auth/device", signedIn(u"device-tok"_s));
        server->on("GET", "/auth/me", ScriptedResponse::ok(QJsonObject{{"email", "reader@example.com"}}));
        server->on("GET", "/daily-brief", ScriptedResponse::ok(briefJson(u"2026-12-16"_s, u"新的"_s)));
    }

    void cleanup()
    {
        server.reset();
        home.reset();
    }

    void theStoredBriefIsShownBeforeAnyRequestIsAnswered()
    {
        seedDevice();
        seedBrief(device, u"2026-12-16"_s, u"存的"_s);
        server->setHandler([](const RecordedRequest &) { return ScriptedResponse::with(Action::Hold); });
        auto root = start();
        QCOMPARE(firstTitle(*root), u"存的"_s);
        QCOMPARE(root->storedCopy(), (StoredCopy{clockNow.addSecs(-3600), true}));
        QCOMPARE(root->loadState(), BriefLoadState::Loading);

        // Unchanged on the way: the device sign-in, then the brief.
        QTRY_COMPARE(server->heldCount(), 1);
        QVERIFY(server->answerHeld(0, signedIn(u"device-tok"_s)));
        QTRY_COMPARE(pathsOf(server->requests()), QStringList({u"POST /auth/device"_s, u"GET /daily-brief"_s}));
        QCOMPARE(firstTitle(*root), u"存的"_s);
        QTRY_COMPARE(server->heldCount(), 1);
        QVERIFY(server->answerHeld(0, ScriptedResponse::ok(briefJson(u"2026-12-16"_s, u"新的"_s))));

        QTRY_COMPARE(firstTitle(*root), u"新的"_s);
        QCOMPARE(root->loadState(), BriefLoadState::Ready);
        QVERIFY(!root->storedCopy());
        // Kept for the next start, as fetched now.
        const std::optional<StoredBrief> kept = storedToday(*root, device);
        QVERIFY(kept);
        QCOMPARE(kept->brief, *root->brief());
        QCOMPARE(kept->fetchedAt, clockNow);
    }

    void eachAccountSeesOnlyItsOwnStore_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<ScriptedResponse>("me");
        QTest::addColumn<QStringList>("storedFor");
        QTest::addColumn<QString>("atStart");
        QTest::addColumn<QString>("signedIn");
        const ScriptedResponse accepted = ScriptedResponse::ok(QJsonObject{{"email", "reader@example.com"}});
        const ScriptedResponse rejected = ScriptedResponse::error(401, 1, u"令牌无效"_s);
        QTest::newRow("the device, its own")
            << false << accepted << QStringList{"device"} << u"设备的"_s << u"设备的"_s;
        QTest::newRow("the device, an e-mail account's only")
            << false << accepted << QStringList{"email"} << QString() << QString();
        QTest::newRow("an e-mail account, its own")
            << true << accepted << QStringList{"device", "email"} << u"邮箱的"_s << u"邮箱的"_s;
        QTest::newRow("an e-mail account, the device's only")
            << true << accepted << QStringList{"device"} << QString() << QString();
        QTest::newRow("an e-mail session turned down: the device's instead")
            << true << rejected << QStringList{"device", "email"} << u"邮箱的"_s << u"设备的"_s;
    }

    void eachAccountSeesOnlyItsOwnStore()
    {
        QFETCH(bool, session);
        QFETCH(ScriptedResponse, me);
        QFETCH(QStringList, storedFor);
        QFETCH(QString, atStart);
        QFETCH(QString, signedIn);
        seedDevice();
        if (session)
            seedSession();
        if (storedFor.contains("device"))
            seedBrief(device, u"2026-12-16"_s, u"设备的"_s);
        if (storedFor.contains("email"))
            seedBrief(email, u"2026-12-16"_s, u"邮箱的"_s);
        server->forget("GET", "/auth/me");
        server->on("GET", "/auth/me", me);
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::with(Action::Hold));

        auto root = start();
        QCOMPARE(firstTitle(*root), atStart);
        // Once the session is settled the brief is asked for; the store shown is that account's.
        QTRY_COMPARE(server->heldCount(), 1);
        QTRY_COMPARE(firstTitle(*root), signedIn);
        QCOMPARE(root->storedCopy().has_value(), !signedIn.isEmpty());
    }

    void aFailedStartKeepsWhatTheStoreHeldAndTriesAgainByItself_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("a brief stored") << true;
        QTest::newRow("nothing stored") << false;
    }

    void aFailedStartKeepsWhatTheStoreHeldAndTriesAgainByItself()
    {
        QFETCH(bool, stored);
        seedDevice();
        if (stored)
            seedBrief(device, u"2026-12-15"_s, u"存的"_s);
        schedule = {50ms};
        server->setReachable(false);
        auto root = start();
        QTRY_COMPARE(root->loadState(), BriefLoadState::Failed);
        QVERIFY(root->error().startsWith(u"无法连接后端"_s));
        QCOMPARE(firstTitle(*root), stored ? u"存的"_s : QString());
        // An older day's copy says so.
        QCOMPARE(root->storedCopy(), stored ? std::optional(StoredCopy{clockNow.addSecs(-3600), false}) : std::nullopt);
        QVERIFY(root->retry().isWaiting());

        server->setReachable(true);
        QTRY_COMPARE(firstTitle(*root), u"新的"_s);
        QCOMPARE(root->loadState(), BriefLoadState::Ready);
        QVERIFY(!root->storedCopy());
        QVERIFY(!root->retry().isWaiting());
    }

    void retriesWaitLongerEachTimeAndNeverOverlapALoad()
    {
        schedule = {40ms, 80ms, 160ms};
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::error(503, 1, u"维护中"_s));
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        connect(server.get(), &TestHttpServer::requestReceived, this, [&](const RecordedRequest &request) {
            if (request.target.endsWith("/daily-brief"))
                arrivals.append(clock.elapsed());
        });
        auto root = start();
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 5, 5000);
        // 40, 80, then 160 ms and no longer (timers may fire a little early).
        const QList<qint64> waits{40, 80, 160, 160};
        for (int i = 0; i < waits.size(); ++i)
            QVERIFY2(arrivals[i + 1] - arrivals[i] >= waits[i] * 9 / 10, qPrintable(u"try %1"_s.arg(i + 2)));

        // A load by hand is under way when the next try is due: the try waits for its outcome.
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::with(Action::Hold));
        // The fifth try's failure has arrived (a try is waiting); a load by hand starts now.
        QTRY_COMPARE(root->loadsInFlight(), 0);
        const qsizetype triesBefore = server->requestsTo("GET", "/daily-brief").size();
        root->load();
        QTRY_COMPARE(server->heldCount(), 1);
        QSignalSpy due(&root->retry(), &BriefRetry::due);
        QVERIFY(due.wait(2000));
        QCoreApplication::processEvents();
        QCOMPARE(server->heldCount(), 1);
        QCOMPARE(server->requestsTo("GET", "/daily-brief").size(), triesBefore + 1);
        QVERIFY(server->answerHeld(0, ScriptedResponse::ok(briefJson(u"2026-12-16"_s, u"新的"_s))));
        QTRY_COMPARE(root->loadState(), BriefLoadState::Ready);
        // Success starts the schedule anew.
        QVERIFY(!root->retry().isWaiting());
        QCOMPARE(root->retry().currentWait(), 40ms);
    }

    void theNetworkBackTriesAtOnce()
    {
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::error(503, 1, u"维护中"_s));
        server->on("GET", "/daily-brief", ScriptedResponse::ok(briefJson(u"2026-12-16"_s, u"新的"_s)));
        auto root = start();
        QTRY_COMPARE(root->loadState(), BriefLoadState::Failed);
        root->retry().networkReachable(); // the schedule waits an hour
        QTRY_COMPARE(firstTitle(*root), u"新的"_s);
        // Not while the window is hidden.
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::error(503, 1, u"维护中"_s));
        root->load();
        QTRY_COMPARE(root->loadState(), BriefLoadState::Failed);
        root->setWindowShown(false);
        root->retry().networkReachable();
        QCoreApplication::processEvents();
        QCOMPARE(server->requestsTo("GET", "/daily-brief").size(), 3);
    }

    void readMarksThatCannotBeSentWaitAndGoOutOnceInOrder()
    {
        seedDevice();
        server->on("PUT", "/articles/x/read", ScriptedResponse::ok(QJsonValue()));
        auto root = start();
        QTRY_COMPARE(root->loadState(), BriefLoadState::Ready);
        // Online, every opening sends its mark, as always.
        root->markRead(u"x"_s);
        QTRY_COMPARE(server->requestsTo("PUT", "/articles/x/read").size(), 1);
        QTRY_VERIFY(root->readMarks().waiting().isEmpty());
        root->markRead(u"x"_s);
        QTRY_COMPARE(server->requestsTo("PUT", "/articles/x/read").size(), 2);

        server->setReachable(false);
        for (const QString &id : {u"a"_s, u"b"_s, u"a"_s, u"c"_s})
            root->markRead(id);
        QTRY_COMPARE(root->readMarks().waiting(), QStringList({u"a"_s, u"b"_s, u"c"_s}));
        await(root->api().offline().settled());
        QCOMPARE(BriefStore(dataDir()).readMarks(device), QStringList({u"a"_s, u"b"_s, u"c"_s}));

        // The next start sends them after its brief: a refused one is dropped, none goes twice.
        root.reset();
        server->setReachable(true);
        server->clearRequests();
        server->on("PUT", "/articles/a/read", ScriptedResponse::error(404, 40400, u"文章不存在"_s));
        for (const QString &id : {u"b"_s, u"c"_s})
            server->on("PUT", u"/articles/"_s + id + u"/read"_s, ScriptedResponse::ok(QJsonValue()));
        root = start();
        QTRY_COMPARE(pathsOf(server->requests()).size(), 5);
        QCOMPARE(pathsOf(server->requests()),
                 QStringList({u"POST /auth/device"_s, u"GET /daily-brief"_s, u"PUT /articles/a/read"_s,
                              u"PUT /articles/b/read"_s, u"PUT /articles/c/read"_s}));
        QTRY_VERIFY(root->readMarks().waiting().isEmpty());
        await(root->api().offline().settled());
        QVERIFY(BriefStore(dataDir()).readMarks(device).isEmpty());
        await(root->load());
        QCOMPARE(server->requestsTo("PUT", "/articles/b/read").size(), 1);
    }

    void aReadMarkMadeWhileTheStartFailsWaitsToo()
    {
        seedDevice();
        seedBrief(device, u"2026-12-16"_s, u"存的"_s);
        server->setReachable(false);
        auto root = start();
        QTRY_COMPARE(root->loadState(), BriefLoadState::Failed);
        root->markRead(u"a"_s);
        QTRY_COMPARE(root->readMarks().waiting(), QStringList({u"a"_s}));

        server->on("PUT", "/articles/a/read", ScriptedResponse::ok(QJsonValue()));
        server->setReachable(true);
        root->load();
        QTRY_COMPARE(server->requestsTo("PUT", "/articles/a/read").size(), 1);
        QTRY_VERIFY(root->readMarks().waiting().isEmpty());
    }

    void signingOutRemovesThatAccountsStoreOnly()
    {
        seedDevice();
        seedSession();
        seedBrief(device, u"2026-12-16"_s, u"设备的"_s);
        seedBrief(email, u"2026-12-16"_s, u"邮箱的"_s);
        auto root = start();
        QTRY_COMPARE(root->loadState(), BriefLoadState::Ready);
        server->setReachable(false);
        root->markRead(u"a"_s);
        QTRY_COMPARE(root->readMarks().waiting(), QStringList({u"a"_s}));
        server->setReachable(true);

        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::with(Action::Hold));
        await(root->api().logout());
        root->onAccountChanged();
        // Back on the device account: its own copy while its brief is asked for.
        QTRY_COMPARE(firstTitle(*root), u"设备的"_s);
        await(root->api().offline().settled());
        QVERIFY(!QFileInfo::exists(BriefStore(dataDir()).accountFolder(email)));
        QVERIFY(BriefStore(dataDir()).today(device));
        QVERIFY(root->readMarks().waiting().isEmpty());
    }

    void aBriefThatCannotBeKeptIsShownAllTheSame()
    {
        seedDevice();
        seedBrief(device, u"2026-12-16"_s, u"存的"_s);
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", ScriptedResponse::ok(briefJson(u"2026-12-16"_s, u"新的"_s, 200)));
        const FileSizeLimit fullDisk(2048);
        auto root = start();
        QTRY_COMPARE(firstTitle(*root), u"新的"_s);
        QCOMPARE(root->loadState(), BriefLoadState::Ready);
        const std::optional<StoredBrief> kept = storedToday(*root, device);
        QVERIFY(kept);
        QCOMPARE(kept->brief.items().first().title(), u"存的"_s);
    }
};

QTEST_MAIN(RootOfflineTest)
#include "tst_root_offline.moc"
