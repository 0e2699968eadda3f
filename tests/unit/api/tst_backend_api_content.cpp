#include "api/query_encoding.h"
#include "core/tidewell_exception.h"

#include "api/transport_exception.h"

#include "backend_on_test_server.h"
#include "coro_test.h"
#include "held_thread_pool.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QtTest>

namespace {

QJsonObject topic(const QString &id)
{
    return QJsonObject{{"id", id}, {"name", "半导体"}, {"keywords", QJsonArray{"芯片"}}, {"enabled", true}};
}

} // namespace

class BackendApiContentTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;

    QByteArray lastTarget() const { return backend->server.requests().last().target; }

private slots:
    void init() { backend = std::make_unique<BackendOnTestServer>(); }

    void cleanup() { backend.reset(); }

    void queryComponentsAreFormEncoded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("unreserved kept") << "2026-12-01_a.b~c"
                                         << "2026-12-01_a.b~c";
        QTest::newRow("space as plus") << "新 能源"
                                       << "%E6%96%B0+%E8%83%BD%E6%BA%90";
        QTest::newRow("reserved characters") << "a&b=c/d?e+f#%"
                                             << "a%26b%3Dc%2Fd%3Fe%2Bf%23%25";
    }

    void queryComponentsAreFormEncoded()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(QueryEncoding::component(value), encoded);
    }

    void fetchBriefAsksForTodayOrTheGivenDay_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("today") << "" << QByteArray("/api/v1/daily-brief");
        QTest::newRow("past day") << "2026-12-01" << QByteArray("/api/v1/daily-brief?date=2026-12-01");
        QTest::newRow("opaque date text")
            << "12月1日 周二" << QByteArray("/api/v1/daily-brief?date=12%E6%9C%881%E6%97%A5+%E5%91%A8%E4%BA%8C");
    }

    void fetchBriefAsksForTodayOrTheGivenDay()
    {
        QFETCH(QString, date);
        QFETCH(QByteArray, target);
        backend->server.setHandler([](const RecordedRequest &) {
            return ScriptedResponse::ok(QJsonObject{
                {"brief_date", "2026-12-01"},
                {"sections",
                 QJsonArray{QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "a"}, {"title", "标题"}}}}}}}});
        });

        const DailyBrief brief = await(backend->api.fetchBrief(date));
        QCOMPARE(lastTarget(), target);
        QCOMPARE(backend->server.requests().last().method, QByteArray("GET"));
        QCOMPARE(brief.items().size(), 1);
    }

    // The brief is read on the pool after its request has ended; closing the client ends the
    // wait for it at once all the same.
    void closingTheClientEndsTheReadingOfABrief()
    {
        backend->server.on(
            "GET", "/daily-brief",
            ScriptedResponse::ok(QJsonObject{
                {"brief_date", "2026-12-01"},
                {"sections",
                 QJsonArray{QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "a"}, {"title", "标题"}}}}}}}}));
        HeldThreadPool pool;
        // Shared with the coroutine, which may outlive a failed test.
        const auto outcome = std::make_shared<std::optional<QString>>();
        auto running = [](QCoro::Task<DailyBrief> fetching,
                          std::shared_ptr<std::optional<QString>> outcome) -> QCoro::Task<void> {
            try {
                co_await std::move(fetching);
                *outcome = QStringLiteral("read");
            } catch (const TransportException &) {
                *outcome = QStringLiteral("closed");
            }
        }(backend->api.fetchBrief(), outcome);
        QTRY_COMPARE(backend->server.requests().size(), 1);
        // The reply is read and gone: the brief now waits for the held pool.
        QTRY_VERIFY(backend->client.findChildren<QNetworkReply *>().isEmpty());
        QVERIFY(!*outcome);

        backend->client.dispose();
        QCOMPARE(*outcome, QStringLiteral("closed"));
        pool.release();
    }

    void briefOfWrongShapeFailsTheFetch()
    {
        backend->server.on(
            "GET", "/daily-brief",
            ScriptedResponse::ok(
                QJsonObject{{"sections", QJsonArray{QJsonObject{{"items", QJsonArray{QJsonObject{{"title", 5}}}}}}}}));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(backend->api.fetchBrief()));
    }

    void setReadMarksTheItemWithoutBody()
    {
        backend->server.setHandler([](const RecordedRequest &) { return ScriptedResponse::ok(QJsonValue()); });
        await(backend->api.setRead(QStringLiteral("item-42")));
        QCOMPARE(backend->server.requests().last().method, QByteArray("PUT"));
        QCOMPARE(lastTarget(), QByteArray("/api/v1/articles/item-42/read?read=true"));
        QVERIFY(backend->server.requests().last().body.isEmpty());

        // An id from the backend cannot steer the request to another path.
        await(backend->api.setRead(QStringLiteral("../auth/me?x=1")));
        QCOMPARE(lastTarget(), QByteArray("/api/v1/articles/..%2Fauth%2Fme%3Fx%3D1/read?read=true"));
    }

    void idsThatTheHttpLayerWouldFoldAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("two dots") << QStringLiteral("..");
    }

    void idsThatTheHttpLayerWouldFoldAreRefused()
    {
        QFETCH(QString, id);
        backend->server.setHandler([](const RecordedRequest &) { return ScriptedResponse::ok(QJsonValue()); });
        QVERIFY(awaitFailure<ArgumentException>(backend->api.setRead(id)));
        QVERIFY(awaitFailure<ArgumentException>(backend->api.updateTopic(id, false)));
        QVERIFY(awaitFailure<ArgumentException>(backend->api.deleteTopic(id)));
        QVERIFY(backend->server.requests().isEmpty());
    }

    void historyAndSearchUseTheirFixedQueries()
    {
        backend->server.setHandler([](const RecordedRequest &) {
            return ScriptedResponse::ok(QJsonObject{{"hits", QJsonArray{}}, {"total", 0}});
        });
        await(backend->api.fetchHistory());
        QCOMPARE(lastTarget(), QByteArray("/api/v1/daily-brief/history?days=30"));

        await(backend->api.search(QStringLiteral("固态 电池"), 40));
        QCOMPARE(lastTarget(), QByteArray("/api/v1/search?q=%E5%9B%BA%E6%80%81+%E7%94%B5%E6%B1%A0&limit=20&offset=40"));
    }

    void topicOperationsSendTheirBodies()
    {
        backend->server.setHandler([](const RecordedRequest &request) {
            if (request.method == "GET")
                return ScriptedResponse::ok(QJsonArray{topic("t1"), 7, topic("t2")});
            if (request.method == "DELETE")
                return ScriptedResponse::ok(QJsonValue());
            return ScriptedResponse::ok(topic("t9"));
        });

        const QList<TopicItem> topics = await(backend->api.fetchTopics());
        QCOMPARE(topics.size(), 2);
        QCOMPARE(topics[1].id(), QStringLiteral("t2"));

        QCOMPARE(await(backend->api.createPresetTopic(QStringLiteral("semiconductor"))).id(), QStringLiteral("t9"));
        QCOMPARE(backend->server.requests().last().body, QByteArray(R"({"preset_key":"semiconductor"})"));

        await(
            backend->api.createCustomTopic(QStringLiteral("电池"), {QStringLiteral("固态"), QStringLiteral("钠离子")}));
        QCOMPARE(backend->server.requests().last().body, QByteArray(R"({"name":"电池","keywords":["固态","钠离子"]})"));

        await(backend->api.updateTopic(QStringLiteral("t9"), false));
        QCOMPARE(backend->server.requests().last().method, QByteArray("PATCH"));
        QCOMPARE(lastTarget(), QByteArray("/api/v1/topics/t9"));
        QCOMPARE(backend->server.requests().last().body, QByteArray(R"({"enabled":false})"));

        await(backend->api.deleteTopic(QStringLiteral("t9")));
        QCOMPARE(backend->server.requests().last().method, QByteArray("DELETE"));
        QCOMPARE(lastTarget(), QByteArray("/api/v1/topics/t9"));
    }

    void oneBadTopicFailsTheList()
    {
        backend->server.on("GET", "/topics", ScriptedResponse::ok(QJsonArray{topic("t1"), QJsonObject{{"id", 3}}}));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(backend->api.fetchTopics()));
    }
};

QTEST_GUILESS_MAIN(BackendApiContentTest)
#include "tst_backend_api_content.moc"
