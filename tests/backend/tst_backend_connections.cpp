// What one client may take of the service, over raw sockets: requests too large for the limits
// are refused as soon as their head says so, slow and idle connections are dropped, and the
// number of connections stays capped without shutting out a normal request.
#include "backend_harness.h"
#include "raw_client.h"
#include "store/password_hasher.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {
const QString manifest = QStringLiteral("/download/windows-version.json");
const QByteArray manifestRequest = "GET /download/windows-version.json HTTP/1.1\r\nHost: t\r\n\r\n";

// Holds the next password hash or check on the worker thread until released.
class HashGate final
{
public:
    // For ServiceConfig::beforeHashing; runs on the worker.
    std::function<void()> hook()
    {
        return [this] {
            if (!m_holding.exchange(false))
                return;
            m_entered.release();
            m_opened.tryAcquire(1, 10000); // a failed test must not keep the worker forever
        };
    }
    void holdNext() { m_holding = true; }
    bool waitUntilHolding()
    {
        return QTest::qWaitFor([this] { return m_entered.tryAcquire(); }, 10000);
    }
    void release() { m_opened.release(); }

private:
    std::atomic<bool> m_holding{false};
    QSemaphore m_entered;
    QSemaphore m_opened;
};

BackendHarness::Configure limits(int maxConnections, int requestTimeoutMs, int idleTimeoutMs)
{
    return [=](ServiceConfig &config) {
        config.connectionLimits.maxConnections = maxConnections;
        config.connectionLimits.requestTimeout = std::chrono::milliseconds(requestTimeoutMs);
        config.connectionLimits.idleTimeout = std::chrono::milliseconds(idleTimeoutMs);
    };
}
} // namespace

class BackendConnectionsTest final : public QObject
{
    Q_OBJECT

private slots:
    void oversizedRequestsAreRefusedOnceKnown_data();
    void oversizedRequestsAreRefusedOnceKnown();
    void requestsOnOneConnectionAreFollowed_data();
    void requestsOnOneConnectionAreFollowed();
    void headsReadTwoWaysAreRefused_data();
    void headsReadTwoWaysAreRefused();
    void passwordHashesHoldUpNoOtherRequest_data();
    void passwordHashesHoldUpNoOtherRequest();
    void aSlowDripIsDroppedWhileOthersAreServed();
    void anIdleConnectionIsDropped();
    void pastTheCapTheLongestIdleMakesRoom();
    void pastTheCapBusyConnectionsTurnNewcomersAway();
};

void BackendConnectionsTest::oversizedRequestsAreRefusedOnceKnown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");

    const QByteArray post = "POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n";
    QTest::newRow("declared 2 GB body") << post + "Content-Length: 2147483648\r\n\r\n"
                                        << 413 << QByteArray("请求体过大");
    QTest::newRow("declared body one byte over 1 MiB") << post + "Content-Length: 1048577\r\n\r\n"
                                                       << 413 << QByteArray("请求体过大");
    QTest::newRow("chunk of 2 MiB announced") << post + "Transfer-Encoding: chunked\r\n\r\n200000\r\n"
                                              << 413 << QByteArray("请求体过大");
    QTest::newRow("head over 16 KiB, unfinished")
        << "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(17 * 1024, 'a') << 431 << QByteArray("请求头过大");
    QTest::newRow("length that is no number") << post + "Content-Length: 12abc\r\n\r\n"
                                              << 400 << QByteArray("请求格式有误");
}

void BackendConnectionsTest::oversizedRequestsAreRefusedOnceKnown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QByteArray, message);

    BackendHarness backend;
    RawClient client(backend.origin());
    client.send(bytes); // and never the body: the answer must not wait for it
    QVERIFY(client.waitForClose());
    QCOMPARE(client.answers(), QList<int>{status});
    QVERIFY2(client.received().contains(message), client.received().constData());
    QVERIFY(client.received().contains("Connection: close"));
    // The service goes on answering others.
    QCOMPARE(backend.call("GET", manifest).status, 200);
}

void BackendConnectionsTest::requestsOnOneConnectionAreFollowed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("statuses");

    const QByteArray login = R"({"email":"nobody@example.com","password":"secret123"})";
    QTest::newRow("two requests in one write") << manifestRequest + manifestRequest << QList<int>{200, 200};
    QTest::newRow("bare LF line ends") << QByteArray("GET /download/windows-version.json HTTP/1.1\nHost: t\n\n")
                                       << QList<int>{200};
    QTest::newRow("body by length")
        << "POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
           "Content-Length: "
               + QByteArray::number(login.size()) + "\r\n\r\n" + login
        << QList<int>{401};
    QTest::newRow("chunked, in capitals")
        << "POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
           "Transfer-Encoding: CHUNKED\r\n\r\n"
               + QByteArray::number(login.size(), 16) + "\r\n" + login + "\r\n0\r\n\r\n"
        << QList<int>{401};
    QTest::newRow("chunked body") << "POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
                                     "Transfer-Encoding: chunked\r\n\r\n"
                                         + QByteArray::number(login.size() - 10, 16) + "\r\n"
                                         + login.left(login.size() - 10) + "\r\na\r\n" + login.right(10)
                                         + "\r\n0\r\n\r\n"
                                  << QList<int>{401};
}

// The connection guard must see each request end where the HTTP server does: afterwards the
// connection is idle, so with room for one connection only, a newcomer closes it and is served.
void BackendConnectionsTest::requestsOnOneConnectionAreFollowed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, statuses);

    BackendHarness backend(BackendHarness::defaultToday, limits(1, 60000, 60000));
    RawClient client(backend.origin());
    client.send(bytes);
    QVERIFY(client.waitForAnswers(int(statuses.size())));
    QCOMPARE(client.answers(), statuses);
    QVERIFY(client.isOpen());

    QCOMPARE(backend.call("GET", manifest).status, 200);
    QVERIFY(client.waitForClose());
}

void BackendConnectionsTest::headsReadTwoWaysAreRefused_data()
{
    QTest::addColumn<QByteArray>("head");

    const QByteArray get = "GET /download/windows-version.json HTTP/1.1\r\nHost: t\r\n";
    const QByteArray post = "POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\n";
    // Qt HttpServer reads a folded line as more of the header before it: without a body, the
    // registration below would be its next request, while a guard that took the line for a
    // header of its own would count it as body and never hold its head to the limits.
    QTest::newRow("folded Content-Length") << get + "X-Note: a\r\n Content-Length: 200\r\n\r\n";
    QTest::newRow("folded with a tab") << get + "X-Note: a\r\n\tContent-Length: 200\r\n\r\n";
    QTest::newRow("folded first header") << get.left(get.size() - 2) + "\r\n Host: u\r\n\r\n";
    QTest::newRow("length and chunked") << post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n";
    QTest::newRow("chunked and length") << post + "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n0\r\n\r\n";
    QTest::newRow("gzip, chunked") << post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n";
    QTest::newRow("chunked, chunked") << post + "Transfer-Encoding: chunked, chunked\r\n\r\n0\r\n\r\n";
    QTest::newRow("chunked twice") << post
                                          + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n";
    QTest::newRow("identity") << post + "Transfer-Encoding: identity\r\n\r\n";
}

// A head that the connection guard and Qt HttpServer could frame differently is refused as
// unreadable, and nothing after it on the connection is read.
void BackendConnectionsTest::headsReadTwoWaysAreRefused()
{
    QFETCH(QByteArray, head);

    const QByteArray account = R"({"email":"smuggled@example.com","password":"secret123"})";
    const QByteArray smuggled = "POST /api/v1/auth/register HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
                                "Content-Length: "
                                + QByteArray::number(account.size()) + "\r\n\r\n" + account;
    BackendHarness backend;
    RawClient client(backend.origin());
    client.send(head + smuggled);
    QVERIFY(client.waitForClose());
    QCOMPARE(client.answers(), QList<int>{400});
    QVERIFY2(client.received().contains("请求格式有误"), client.received().constData());
    QVERIFY(client.received().contains("Connection: close"));
    const QJsonObject signIn{{"email", "smuggled@example.com"}, {"password", "secret123"}};
    QCOMPARE(backend.call("POST", "/api/v1/auth/login", signIn).status, 401);
}

void BackendConnectionsTest::passwordHashesHoldUpNoOtherRequest_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("status");

    QTest::newRow("sign-in") << "/api/v1/auth/login" << 200;
    QTest::newRow("sign-in, unknown address") << "/api/v1/auth/login" << 401;
    QTest::newRow("registration") << "/api/v1/auth/register" << 201;
    QTest::newRow("password change") << "/api/v1/auth/me/password" << 200;
    QTest::newRow("legacy migration") << "/api/v1/auth/device/migrate" << 200;
    QTest::newRow("device sign-in, older hash") << "/api/v1/auth/device" << 200;
    QTest::newRow("device merge, older hash") << "/api/v1/auth/device/merge" << 200;
}

// While a password hash runs, the service answers other connections; an answer that comes
// after it on the same connection waits for it.
void BackendConnectionsTest::passwordHashesHoldUpNoOtherRequest()
{
    QFETCH(QString, route);
    QFETCH(int, status);

    HashGate gate;
    BackendHarness backend(BackendHarness::defaultToday,
                           [&gate](ServiceConfig &config) { config.beforeHashing = gate.hook(); });
    const QString situation = QTest::currentDataTag();
    const BackendHarness::Device device = BackendHarness::newDevice();
    QJsonObject body{{"email", "olga@example.com"}, {"password", "secret123"}};
    QString token;
    if (situation == "sign-in") {
        backend.registerEmail("olga@example.com");
    } else if (situation == "password change") {
        token = backend.registerEmail("olga@example.com");
        body = {{"current_password", "secret123"}, {"new_password", "another123"}};
    } else if (situation == "legacy migration") {
        body = device.credentials();
        body.insert("legacy_email", BackendHarness::legacyEmail);
        body.insert("legacy_password", BackendHarness::legacyPassword);
    } else if (situation.contains("older hash")) {
        backend.signInDevice(device);
        backend.setDeviceSecretHash(device.id, PasswordHasher(PasswordHasher::minimal()).hash(device.secret));
        body = device.credentials();
        if (situation.contains("merge"))
            token = backend.registerEmail("olga@example.com");
    }

    RawClient client(backend.origin());
    gate.holdNext();
    client.send(post(route, body, token) + manifestRequest);
    QVERIFY(gate.waitUntilHolding());
    QCOMPARE(backend.call("GET", manifest).status, 200);
    QCOMPARE(client.received(), QByteArray());

    gate.release();
    QVERIFY(client.waitForAnswers(2));
    QCOMPARE(client.answers(), (QList<int>{status, 200}));
}

void BackendConnectionsTest::aSlowDripIsDroppedWhileOthersAreServed()
{
    BackendHarness backend(BackendHarness::defaultToday, limits(16, 300, 60000));
    RawClient dripping(backend.origin());
    dripping.send("POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\n");
    // A byte every 50 ms: never quiet for long, yet the request is never done.
    QTimer drip;
    int dripped = 0;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        dripping.send("X");
        ++dripped;
    });
    drip.start(50);

    QCOMPARE(backend.call("GET", manifest).status, 200);
    QVERIFY(dripping.waitForClose());
    drip.stop();
    QCOMPARE(dripping.answers(), QList<int>{408});
    QVERIFY(dripped >= 3); // it was still sending when it was dropped
    QCOMPARE(backend.call("GET", manifest).status, 200);
}

void BackendConnectionsTest::anIdleConnectionIsDropped()
{
    BackendHarness backend(BackendHarness::defaultToday, limits(16, 60000, 300));
    RawClient silent(backend.origin());
    RawClient served(backend.origin());
    served.send(manifestRequest);
    QVERIFY(served.waitForAnswers(1));

    // Both are dropped once idle: the one that never sent a byte, and the one whose request
    // was answered. Neither gets an answer for it.
    QVERIFY(silent.waitForClose());
    QVERIFY(served.waitForClose());
    QCOMPARE(silent.received(), QByteArray());
    QCOMPARE(served.answers(), QList<int>{200});
}

void BackendConnectionsTest::pastTheCapTheLongestIdleMakesRoom()
{
    BackendHarness backend(BackendHarness::defaultToday, limits(4, 60000, 60000));
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 4; ++i)
        idle.push_back(std::make_unique<RawClient>(backend.origin()));

    // A fifth connection, over the cap, is served at once: the oldest idle one makes room.
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(backend.call("GET", manifest).status, 200);
    QVERIFY(idle.front()->waitForClose());
    QVERIFY(timer.elapsed() < 10000);
    for (std::size_t i = 1; i < idle.size(); ++i)
        QVERIFY(idle[i]->isOpen());
}

void BackendConnectionsTest::pastTheCapBusyConnectionsTurnNewcomersAway()
{
    BackendHarness backend(BackendHarness::defaultToday, limits(2, 500, 60000));
    // Each connection has a request half sent (the answered first one tells that the service
    // has read the half too): both are busy, neither can be closed to make room.
    std::vector<std::unique_ptr<RawClient>> busy;
    for (int i = 0; i < 2; ++i) {
        busy.push_back(std::make_unique<RawClient>(backend.origin()));
        busy.back()->send(manifestRequest + "GET /download/windows-version.json HTTP/1.1\r\nHo");
        QVERIFY(busy.back()->waitForAnswers(1));
    }

    RawClient newcomer(backend.origin());
    QVERIFY(newcomer.waitForClose());
    QCOMPARE(newcomer.answers(), QList<int>{503});
    QVERIFY(newcomer.received().contains("服务繁忙，请稍后再试"));
    for (const auto &client : busy)
        QVERIFY(client->isOpen());

    // Once their time is up they go, and the service takes new connections again.
    for (const auto &client : busy)
        QVERIFY(client->waitForClose());
    QCOMPARE(backend.call("GET", manifest).status, 200);
}

QTEST_GUILESS_MAIN(BackendConnectionsTest)
#include "tst_backend_connections.moc"
