// Password guesses sent side by side on many connections: a check under way counts toward the
// sign-in limits until its verdict is in, so no more guesses are checked than the limits allow.
#include "backend_harness.h"
#include "raw_client.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {
// Holds every password hash and check on the worker threads from close() until open().
class ClosedHashGate final
{
public:
    ~ClosedHashGate() { open(); }
    // For ServiceConfig::beforeHashing; runs on the workers.
    std::function<void()> hook()
    {
        return [this] {
            std::unique_lock lock(m_mutex);
            // A failed test must not keep the workers forever.
            m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return !m_closed; });
        };
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = false;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_closed = false;
};
} // namespace

class BackendGuessesTest final : public QObject
{
    Q_OBJECT

private slots:
    void guessesSideBySideCountBeforeTheyAreDecided_data();
    void guessesSideBySideCountBeforeTheyAreDecided();
    void decidedChecksGiveTheirPlaceBack();
};

void BackendGuessesTest::guessesSideBySideCountBeforeTheyAreDecided_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("oneAccount");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("failureStatus");

    // The service's limits: five failures per account, twenty per address.
    QTest::newRow("sign-ins at one account") << "/api/v1/auth/login" << true << 5 << 401;
    QTest::newRow("current passwords of a change") << "/api/v1/auth/me/password" << true << 5 << 400;
    QTest::newRow("sign-ins at many accounts, one address") << "/api/v1/auth/login" << false << 20 << 401;
    QTest::newRow("legacy migrations, one address") << "/api/v1/auth/device/migrate" << false << 20 << 401;
}

// Wrong passwords sent side by side on many connections: each is checked on a worker, and a
// check the throttle let through counts toward the limit before its verdict is in. Only as many
// as the limit are checked at all; the rest are refused at once, and so is the next attempt.
void BackendGuessesTest::guessesSideBySideCountBeforeTheyAreDecided()
{
    QFETCH(QString, route);
    QFETCH(bool, oneAccount);
    QFETCH(int, limit);
    QFETCH(int, failureStatus);

    ClosedHashGate gate;
    BackendHarness backend(BackendHarness::defaultToday,
                           [&gate](ServiceConfig &config) { config.beforeHashing = gate.hook(); });
    QString token;
    if (route.endsWith("/password"))
        token = backend.registerEmail("paula@example.com", "secret123");
    else
        backend.registerEmail("paula@example.com", "secret123");
    auto guess = [&](int i) {
        if (route.endsWith("/password"))
            return QJsonObject{{"current_password", QStringLiteral("wrong%1xx").arg(i)},
                               {"new_password", "another123"}};
        if (route.endsWith("/migrate")) {
            QJsonObject body = BackendHarness::newDevice().credentials();
            body.insert("legacy_email", BackendHarness::legacyEmail);
            body.insert("legacy_password", QStringLiteral("wrong%1xx").arg(i));
            return body;
        }
        return QJsonObject{
            {"email", oneAccount ? QStringLiteral("paula@example.com") : QStringLiteral("guess%1@example.com").arg(i)},
            {"password", QStringLiteral("wrong%1xx").arg(i)}};
    };

    gate.close();
    const int extra = 4;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < limit + extra; ++i) {
        clients.push_back(std::make_unique<RawClient>(backend.origin()));
        clients.back()->send(post(route, guess(i), token));
    }
    // While the first checks are held on the workers, the guesses past the limit are refused.
    const auto answered = [&](int status) {
        return std::count_if(clients.begin(), clients.end(),
                             [&](const auto &client) { return client->answers() == QList<int>{status}; });
    };
    QTRY_COMPARE_WITH_TIMEOUT(answered(429), extra, 10000);
    QCOMPARE(answered(failureStatus), 0);

    gate.open();
    QTRY_COMPARE_WITH_TIMEOUT(answered(failureStatus), limit, 10000);
    QCOMPARE(answered(429), extra);
    RawClient next(backend.origin());
    next.send(post(route, guess(limit + extra), token));
    QVERIFY(next.waitForAnswers(1));
    QCOMPARE(next.answers(), QList<int>{429});
}

// A check under way holds a place; a right password gives it back.
void BackendGuessesTest::decidedChecksGiveTheirPlaceBack()
{
    ClosedHashGate gate;
    BackendHarness backend(BackendHarness::defaultToday,
                           [&gate](ServiceConfig &config) { config.beforeHashing = gate.hook(); });
    backend.registerEmail("quinn@example.com", "secret123");
    const QString login = QStringLiteral("/api/v1/auth/login");
    const QJsonObject right{{"email", "quinn@example.com"}, {"password", "secret123"}};
    const QJsonObject wrong{{"email", "quinn@example.com"}, {"password", "wrong1234"}};

    gate.close();
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<RawClient>(backend.origin()));
        clients.back()->send(post(login, right));
    }
    RawClient sixth(backend.origin());
    sixth.send(post(login, right));
    QVERIFY(sixth.waitForAnswers(1));
    QCOMPARE(sixth.answers(), QList<int>{429});

    gate.open();
    for (const auto &client : clients) {
        QVERIFY(client->waitForAnswers(1));
        QCOMPARE(client->answers(), QList<int>{200});
    }
    // None of the five counts any more: four failures still leave room for a sign-in.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(backend.call("POST", login, wrong).status, 401);
    QCOMPARE(backend.call("POST", login, right).status, 200);
}

QTEST_GUILESS_MAIN(BackendGuessesTest)
#include "tst_backend_guesses.moc"
