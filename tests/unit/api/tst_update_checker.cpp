#include "api/api_client.h"
#include "api/update_check_exception.h"
#include "api/update_checker.h"
#include "api/update_manifest.h"

#include "coro_test.h"
#include "test_http_server.h"
#include "versions_beside.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace std::chrono_literals;
using Action = ScriptedResponse::Action;

namespace {

const QString kManifestPath = QStringLiteral("/download/windows-version.json");

const QString kNoUpdate = QStringLiteral("no update");
const QString kTimedOut = QStringLiteral("连接更新服务器超时，请稍后再试");
const QString kUnreachable = QStringLiteral("暂时连不上更新服务器，请检查网络");
const QString kMalformed = QStringLiteral("更新清单格式异常");
const QString kFailed = QStringLiteral("检查更新失败，请稍后再试");

// Generous for answers that must arrive on a loaded machine; short where a wait is meant to
// run out.
constexpr auto kLimit = 3s;
constexpr auto kShortLimit = 300ms;

ScriptedResponse manifest(const QByteArray &json, int status = 200)
{
    return ScriptedResponse::raw(status, json);
}

// A manifest's JSON text announcing `version` (in place of %1): by default a build newer than
// the running one.
QByteArray announcing(const char *json, const QString &version = VersionsBeside::newer())
{
    return QString::fromUtf8(json).arg(version).toUtf8();
}

// The outcome of a check that found the newer build at `url`.
QString updateTo(const QString &url, const QString &notes = QString())
{
    return QStringLiteral("update | %1 | %2 | %3").arg(VersionsBeside::newer(), url, notes);
}

ScriptedResponse redirectTo(const QString &location)
{
    ScriptedResponse response = ScriptedResponse::raw(302, QByteArray());
    response.headers.append({"location", location.toUtf8()});
    return response;
}

// An update found, as one line of its fields, or "no update".
QString described(const std::optional<WindowsUpdate> &update)
{
    if (!update)
        return kNoUpdate;
    return QStringList{QStringLiteral("update"), update->version(), update->url(), update->notes()}.join(
        QStringLiteral(" | "));
}

// What a check ended with, as one line: the update's fields, "no update" or the message.
QString outcomeOf(QCoro::Task<std::optional<WindowsUpdate>> &&check)
{
    try {
        return described(await(std::move(check)));
    } catch (const UpdateCheckException &error) {
        return error.message();
    }
}

QString closedPortOrigin()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return {};
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace

class UpdateCheckerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHttpServer> server;

private slots:
    void init() { server = std::make_unique<TestHttpServer>(); }
    void cleanup() { server.reset(); }

    // The rule compares number by number, whatever the running version is: here against 0.7.39.
    // That the check compares with the running version: answerDecidesTheOutcome.
    void versionsCompareNumberByNumber_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("newer");

        QTest::newRow("same") << "0.7.39" << false;
        QTest::newRow("same with a trailing zero") << "0.7.39.0" << false;
        QTest::newRow("same with an empty last part") << "0.7.39." << false;
        QTest::newRow("same with leading zeros") << "00.007.039" << false;
        QTest::newRow("next patch") << "0.7.40" << true;
        QTest::newRow("next minor, shorter") << "0.8" << true;
        QTest::newRow("next major, one part") << "1" << true;
        QTest::newRow("one more part") << "0.7.39.1" << true;
        QTest::newRow("patch with leading zeros") << "0.7.0040" << true;
        QTest::newRow("older patch") << "0.6.99" << false;
        QTest::newRow("shorter and older") << "0.7" << false;
        QTest::newRow("build tag makes the part 0") << "0.7.40+50" << false;
        QTest::newRow("suffix makes the part 0") << "0.7.40-beta" << false;
        QTest::newRow("leading letter makes the part 0") << "v1.0.0" << false;
        QTest::newRow("empty parts count as 0") << "0..8" << false;
        QTest::newRow("empty part before a higher one") << "0.7.39..1" << true;
        QTest::newRow("number beyond 64 bits") << "0.7.99999999999999999999999" << true;
        QTest::newRow("part with a blank") << "0.7. 40" << false;
    }

    void versionsCompareNumberByNumber()
    {
        QFETCH(QString, version);
        QFETCH(bool, newer);
        const QJsonObject json{{"version", version}, {"url", "https://example.com/t.exe"}};

        const QString outcome = described(UpdateManifest::read(QJsonDocument(json).toJson(), QStringLiteral("0.7.39")));
        QCOMPARE(outcome,
                 newer ? QStringLiteral("update | %1 | https://example.com/t.exe | ").arg(version) : kNoUpdate);
    }

    void answerDecidesTheOutcome_data()
    {
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<QString>("expected");

        QTest::newRow("newer, other keys ignored") << manifest(
            announcing(R"({"version":"%1","url":"https:\/\/example.com/t.exe","notes":"修复若干问题","size":5})"))
                                                   << updateTo("https://example.com/t.exe", "修复若干问题");
        QTest::newRow("newer without notes")
            << manifest(announcing(R"({"version":"%1","url":"https:\/\/d.example\/u"})"))
            << updateTo("https://d.example/u");
        QTest::newRow("newer with null notes")
            << manifest(announcing(R"({"version":"%1","url":"https:\/\/d.example\/u","notes":null})"))
            << updateTo("https://d.example/u");
        QTest::newRow("same version") << manifest(
            announcing(R"({"version":"%1","url":"https:\/\/d.example\/u","notes":"n"})", VersionsBeside::running()))
                                      << kNoUpdate;
        QTest::newRow("older, notes of a wrong type unread") << manifest(
            announcing(R"({"version":"%1","url":"https:\/\/d.example\/u","notes":5})", VersionsBeside::older()))
                                                             << kNoUpdate;
        QTest::newRow("newer, notes of a wrong type")
            << manifest(announcing(R"({"version":"%1","url":"https:\/\/d.example\/u","notes":["n"]})")) << kFailed;

        QTest::newRow("version missing") << manifest(R"({"url":"https:\/\/d.example\/u"})") << kMalformed;
        QTest::newRow("version empty") << manifest(R"({"version":"","url":"https:\/\/d.example\/u"})") << kMalformed;
        QTest::newRow("version null") << manifest(R"({"version":null,"url":"https:\/\/d.example\/u"})") << kMalformed;
        QTest::newRow("url missing") << manifest(announcing(R"({"version":"%1"})")) << kMalformed;
        QTest::newRow("url empty") << manifest(announcing(R"({"version":"%1","url":""})")) << kMalformed;
        QTest::newRow("url null, same version")
            << manifest(announcing(R"({"version":"%1","url":null})", VersionsBeside::running())) << kMalformed;
        QTest::newRow("version a number") << manifest(R"({"version":0.8,"url":"https:\/\/d.example\/u"})") << kFailed;
        QTest::newRow("url an object, version empty") << manifest(R"({"version":"","url":{}})") << kFailed;
        QTest::newRow("version a boolean") << manifest(R"({"version":true,"url":"https:\/\/d.example\/u"})") << kFailed;

        // The download button opens the address: only https, with a host.
        QTest::newRow("download over plain http")
            << manifest(announcing(R"({"version":"%1","url":"http:\/\/d.example\/u"})")) << kMalformed;
        QTest::newRow("download of another scheme")
            << manifest(announcing(R"({"version":"%1","url":"file:\/\/\/C:\/t.exe"})")) << kMalformed;
        QTest::newRow("download without a host")
            << manifest(announcing(R"({"version":"%1","url":"https:\/t.exe"})")) << kMalformed;
        // Longer than any manifest: not read to its end.
        QTest::newRow("manifest past 64 KiB")
            << manifest(QJsonDocument(QJsonObject{{"version", VersionsBeside::newer()},
                                                  {"url", "https://d.example/u"},
                                                  {"notes", QString(70000, u'x')}})
                            .toJson())
            << kMalformed;

        QTest::newRow("top-level array") << manifest(announcing(R"([{"version":"%1","url":"https:\/\/d.example\/u"}])"))
                                         << kMalformed;
        QTest::newRow("top-level string") << manifest(announcing("\"%1\"")) << kMalformed;
        QTest::newRow("not JSON") << manifest("<html>moved</html>") << kMalformed;
        QTest::newRow("empty body") << manifest("") << kMalformed;
        // Bytes put together: text would not keep them as they are.
        QTest::newRow("invalid UTF-8") << manifest(
            announcing("{\"version\":\"%1\",\"url\":\"https://d.example/u\",\"notes\":\"") + "\xff\"}")
                                       << kMalformed;
        QTest::newRow("byte order mark") << manifest("\xEF\xBB\xBF"
                                                     + announcing(R"({"version":"%1","url":"https:\/\/d.example/u"})"))
                                         << kMalformed;

        const QByteArray newer = announcing(R"({"version":"%1","url":"https:\/\/d.example\/u"})");
        QTest::newRow("404 with a valid manifest") << manifest(newer, 404) << "更新清单不可用（HTTP 404）";
        QTest::newRow("204 without a body") << manifest("", 204) << "更新清单不可用（HTTP 204）";
        QTest::newRow("201 with a valid manifest") << manifest(newer, 201) << "更新清单不可用（HTTP 201）";
        ScriptedResponse stalledError = manifest(newer, 503);
        stalledError.action = Action::HangMidBody;
        QTest::newRow("503 whose body never comes") << stalledError << "更新清单不可用（HTTP 503）";

        QTest::newRow("no head in time") << ScriptedResponse::with(Action::HangBeforeHead) << kTimedOut;
        ScriptedResponse slowBody = manifest(newer);
        slowBody.action = Action::HangMidBody;
        slowBody.bodyBytesBeforeStop = 5;
        QTest::newRow("body not complete in time") << slowBody << kTimedOut;
        ScriptedResponse cutBody = slowBody;
        cutBody.action = Action::DropMidBody;
        QTest::newRow("connection closed mid-body") << cutBody << kUnreachable;
        QTest::newRow("connection closed before the head")
            << ScriptedResponse::with(Action::DropBeforeHead) << kUnreachable;
    }

    void answerDecidesTheOutcome()
    {
        QFETCH(ScriptedResponse, response);
        QFETCH(QString, expected);
        server->onOrigin("GET", kManifestPath, response);
        // Short waits only where they are meant to run out; the connection limit stays long.
        const bool hangs = response.action == Action::HangBeforeHead || response.action == Action::HangMidBody;

        QCOMPARE(
            outcomeOf(UpdateChecker::checkWindowsUpdate(server->origin(), QSslConfiguration::defaultConfiguration(),
                                                        kLimit, hangs ? kShortLimit : kLimit)),
            expected);
    }

    void requestAsksForJsonOverHttp11AtTheManifestPath()
    {
        server->onOrigin(
            "GET", kManifestPath,
            manifest(announcing(R"({"version":"%1","url":"https:\/\/d.example\/u"})", VersionsBeside::running())));
        // The check's HTTP client is made by the program's factory: this one notes what it is asked.
        struct Recording final : QNetworkAccessManager
        {
            QList<QNetworkRequest> *asked;
            explicit Recording(QList<QNetworkRequest> *into)
                : asked(into)
            {}
            QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
            {
                asked->append(request);
                return QNetworkAccessManager::createRequest(op, request, data);
            }
        };
        QList<QNetworkRequest> asked;
        const ApiClient::HttpClientFactory original = ApiClient::httpClientFactory();
        ApiClient::httpClientFactory() = [&asked] { return new Recording(&asked); };
        const auto restore = qScopeGuard([&original] { ApiClient::httpClientFactory() = original; });

        QCOMPARE(outcomeOf(UpdateChecker::checkWindowsUpdate(server->origin())), kNoUpdate);
        QCOMPARE(asked.size(), 1);
        // Under HTTP/2 no "request sent" would come and a slow head would read as no connection.
        QCOMPARE(asked.constFirst().attribute(QNetworkRequest::Http2AllowedAttribute), QVariant(false));

        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest &sent = server->requests().first();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.target, kManifestPath.toUtf8());
        QCOMPARE(sent.header("accept"), QByteArray("application/json"));
        QVERIFY(!sent.hasHeader("authorization"));
        QVERIFY(sent.body.isEmpty());
    }

    void unusableOriginsFail_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("expected");

        QTest::newRow("connection refused") << "refused" << kUnreachable;
        QTest::newRow("secure connection never established") << "silent-tls" << kUnreachable;
        QTest::newRow("port not a number") << "bad-port" << kMalformed;
        QTest::newRow("scheme not spoken") << "ftp" << kFailed;
    }

    void unusableOriginsFail()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, expected);

        QString origin;
        if (scenario == "refused") {
            origin = closedPortOrigin();
            QVERIFY(!origin.isEmpty());
        } else if (scenario == "silent-tls") {
            server->setSilent(true);
            origin = QStringLiteral("https://127.0.0.1:%1").arg(server->port());
        } else if (scenario == "bad-port") {
            origin = QStringLiteral("https://127.0.0.1:port");
        } else {
            origin = QStringLiteral("ftp://127.0.0.1:%1").arg(server->port());
        }

        // The connection limit is short, the other waits far longer: a connection that never
        // completes must be given up after the former.
        constexpr auto longWait = 60s;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(outcomeOf(UpdateChecker::checkWindowsUpdate(origin, QSslConfiguration::defaultConfiguration(),
                                                             kShortLimit, longWait)),
                 expected);
        QVERIFY(clock.elapsed() < std::chrono::milliseconds(longWait / 2).count());
    }

    void redirectsStayOnTheOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::addColumn<QString>("expected");

        QTest::newRow("same origin followed") << true << updateTo("https://d.example/u");
        QTest::newRow("other origin refused") << false << "更新清单不可用（HTTP 302）";
    }

    void redirectsStayOnTheOrigin()
    {
        QFETCH(bool, sameOrigin);
        QFETCH(QString, expected);
        const QByteArray newer = announcing(R"({"version":"%1","url":"https:\/\/d.example\/u"})");
        TestHttpServer elsewhere;
        elsewhere.onOrigin("GET", kManifestPath, manifest(newer));
        server->onOrigin("GET", QStringLiteral("/download/moved.json"), manifest(newer));
        server->onOrigin(
            "GET", kManifestPath,
            redirectTo(sameOrigin ? QStringLiteral("/download/moved.json") : elsewhere.origin() + kManifestPath));

        QCOMPARE(outcomeOf(UpdateChecker::checkWindowsUpdate(
                     server->origin(), QSslConfiguration::defaultConfiguration(), kLimit, kLimit)),
                 expected);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void connectionIsClosedWhenTheCheckEnds_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");

        const auto keepAlive = [](int status, const QByteArray &body) -> QByteArray {
            return "HTTP/1.1 " + QByteArray::number(status) + " X\r\ncontent-type: application/json\r\n"
                   + "content-length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        };
        const char *json = R"({"version":"%1","url":"https:\/\/d.example\/u"})";
        QTest::newRow("update") << keepAlive(200, announcing(json)) << updateTo("https://d.example/u");
        QTest::newRow("no update") << keepAlive(200, announcing(json, VersionsBeside::running())) << kNoUpdate;
        QTest::newRow("malformed manifest") << keepAlive(200, "[]") << kMalformed;
        QTest::newRow("status refused") << keepAlive(404, "{}") << "更新清单不可用（HTTP 404）";
        QTest::newRow("no answer in time") << QByteArray() << kTimedOut;
    }

    void connectionIsClosedWhenTheCheckEnds()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);

        // A server that keeps the connection open after its answer, as HTTP/1.1 allows.
        QTcpServer keepingServer;
        QVERIFY(keepingServer.listen(QHostAddress::LocalHost, 0));
        QPointer<QTcpSocket> peer;
        QByteArray received;
        connect(&keepingServer, &QTcpServer::newConnection, this, [&] {
            peer = keepingServer.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [&] {
                received += peer->readAll();
                if (received.endsWith("\r\n\r\n"))
                    peer->write(answer);
            });
        });

        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(keepingServer.serverPort());
        QCOMPARE(outcomeOf(UpdateChecker::checkWindowsUpdate(origin, QSslConfiguration::defaultConfiguration(), kLimit,
                                                             answer.isEmpty() ? kShortLimit : kLimit)),
                 expected);
        QVERIFY(peer);
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    }
};

QTEST_MAIN(UpdateCheckerTest)
#include "tst_update_checker.moc"
