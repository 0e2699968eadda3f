// Cross-cutting behaviour of the service: unknown routes, the update manifest outside the API,
// and the fault injection that tests and demonstrations use.
#include "backend_harness.h"
#include "server/fault_injector.h"
#include "tidewell_version.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {
const QString api = QStringLiteral("/api/v1");
const QString manifest = QStringLiteral("/download/windows-version.json");

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

class BackendServiceTest final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void unknownRoutesAnswerWithTheEnvelope_data();
    void unknownRoutesAnswerWithTheEnvelope();
    void theManifestLiesOutsideTheApi();
    void forcedAnswersReplaceTheRealOnes_data();
    void forcedAnswersReplaceTheRealOnes();
    void aFaultCanHitAFixedNumberOfRequests();
    void latencyDelaysTheRealAnswer();
    void aHangSendsNoHeadWhileOtherRequestsGoOn();
    void aDropClosesTheConnection();
    void aMidBodyDropCutsTheAnswerShort();
    void badFaultRulesAreRefused();
    void faultsAreHiddenFromOtherHosts();
    void faultsAskForTheAdminToken_data();
    void faultsAskForTheAdminToken();
    void theAdminTokenIsOwnerOnly();
    void withoutTheOptionNoFaultExists();

private:
    // /__faults with the admin token.
    Reply admin(const QByteArray &method, const QJsonObject &rule = {})
    {
        return m_backend.call(method, "/__faults", rule, m_backend.faultAdminToken());
    }

    BackendHarness m_backend{BackendHarness::defaultToday, [](ServiceConfig &config) { config.faultInjection = true; }};
};

void BackendServiceTest::cleanup()
{
    QCOMPARE(admin("DELETE").status, 200);
}

void BackendServiceTest::unknownRoutesAnswerWithTheEnvelope_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown path") << QByteArray("GET") << api + "/nothing" << 404 << "接口不存在";
    QTest::newRow("trailing slash") << QByteArray("GET") << api + "/topics/" << 404 << "接口不存在";
    QTest::newRow("outside the API") << QByteArray("GET") << "/index.html" << 404 << "接口不存在";
    QTest::newRow("wrong method") << QByteArray("DELETE") << api + "/auth/me" << 405 << "不支持该请求方法";
    QTest::newRow("GET of a sign-in") << QByteArray("GET") << api + "/auth/login" << 405 << "不支持该请求方法";
}

void BackendServiceTest::unknownRoutesAnswerWithTheEnvelope()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, message);

    const Reply reply = m_backend.call(method, path);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.code(), status * 100);
    QCOMPARE(reply.message(), message);
    QVERIFY(reply.envelope.contains("data"));
    QVERIFY(reply.header("content-type").startsWith("application/json"));
}

void BackendServiceTest::theManifestLiesOutsideTheApi()
{
    const Reply reply = m_backend.call("GET", manifest);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.header("content-type").startsWith("application/json"));
    // The document itself, no envelope.
    QVERIFY(!reply.envelope.contains("code"));
    QCOMPARE(reply.envelope.value("version").toString(), QStringLiteral(TIDEWELL_VERSION));
    const QString url = reply.envelope.value("url").toString();
    QVERIFY2(url.startsWith(m_backend.origin() + "/download/"), qPrintable(url));
    QVERIFY(reply.envelope.value("notes").isString());
    QCOMPARE(m_backend.call("GET", QUrl(url).path()).status, 200); // the download page exists
    QCOMPARE(m_backend.call("GET", api + "/download/windows-version.json").status, 404);
}

void BackendServiceTest::forcedAnswersReplaceTheRealOnes_data()
{
    QTest::addColumn<QJsonObject>("rule");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // empty: the standard error envelope

    QTest::newRow("status only") << json(R"({"path":"/api/v1/daily-brief","status":503})") << 503 << QByteArray();
    QTest::newRow("HTML error page") << json(
        R"({"path":"/api/v1/daily-brief","status":502,"body":"<html>bad gateway</html>"})")
                                     << 502 << QByteArray("<html>bad gateway</html>");
    QTest::newRow("JSON body, code 5") << json(
        R"({"path":"/api/v1/daily-brief","body":{"code":5,"message":"维护中","data":null}})")
                                       << 200 << QByteArray(R"({"code":5,"data":null,"message":"维护中"})");
    QTest::newRow("prefix, one method") << json(R"({"path":"/api/v1/daily-*","method":"get","status":500})") << 500
                                        << QByteArray();
    QTest::newRow("empty 201") << json(R"({"path":"/api/v1/daily-brief","status":201,"body":""})") << 201
                               << QByteArray("");
}

void BackendServiceTest::forcedAnswersReplaceTheRealOnes()
{
    QFETCH(QJsonObject, rule);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const QString token = m_backend.signInDevice(BackendHarness::newDevice());
    const Reply added = admin("POST", rule);
    QCOMPARE(added.status, 200);
    QCOMPARE(added.object().value("rules").toArray().size(), 1);

    const Reply hit = m_backend.call("GET", api + "/daily-brief", {}, token);
    QCOMPARE(hit.status, status);
    if (rule.contains("body"))
        QCOMPARE(hit.body, body);
    else
        QCOMPARE(hit.message(), QStringLiteral("故障注入：HTTP %1").arg(status));
    // Other paths are untouched.
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, token).status, 200);

    QCOMPARE(admin("DELETE").object().value("rules").toArray().size(), 0);
    QCOMPARE(m_backend.call("GET", api + "/daily-brief", {}, token).status, 200);
}

void BackendServiceTest::aFaultCanHitAFixedNumberOfRequests()
{
    QCOMPARE(admin("POST", json(R"({"path":"/download/windows-version.json","status":500,"times":2})")).status, 200);
    QCOMPARE(m_backend.call("GET", manifest).status, 500);
    QCOMPARE(m_backend.call("GET", manifest).status, 500);
    QCOMPARE(m_backend.call("GET", manifest).status, 200);
    QCOMPARE(admin("GET").object().value("rules").toArray().size(), 0);
}

void BackendServiceTest::latencyDelaysTheRealAnswer()
{
    QCOMPARE(admin("POST", json(R"({"path":"/download/windows-version.json","latency_ms":300})")).status, 200);
    QElapsedTimer timer;
    timer.start();
    const Reply reply = m_backend.call("GET", manifest);
    QVERIFY(timer.elapsed() >= 300);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.envelope.value("version").toString(), QStringLiteral(TIDEWELL_VERSION));
}

void BackendServiceTest::aHangSendsNoHeadWhileOtherRequestsGoOn()
{
    QCOMPARE(admin("POST", json(R"({"path":"/download/windows-version.json","hang":true})")).status, 200);
    QNetworkAccessManager network;
    QNetworkReply *hung = network.get(QNetworkRequest(QUrl(m_backend.origin() + manifest)));
    QSignalSpy head(hung, &QNetworkReply::metaDataChanged);
    QSignalSpy finished(hung, &QNetworkReply::finished);

    // The service keeps answering other requests meanwhile, on other connections.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_backend.call("GET", api + "/topics").status, 401);
    QCOMPARE(admin("DELETE").status, 200);
    QCOMPARE(head.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!hung->isFinished());

    hung->abort();
    QCOMPARE(hung->error(), QNetworkReply::OperationCanceledError);
    delete hung;
}

void BackendServiceTest::aDropClosesTheConnection()
{
    QCOMPARE(admin("POST", json(R"({"path":"/download/windows-version.json","drop":true})")).status, 200);
    const Reply reply = m_backend.call("GET", manifest);
    QCOMPARE(reply.status, 0);
    QCOMPARE(reply.networkError, int(QNetworkReply::RemoteHostClosedError));
}

void BackendServiceTest::aMidBodyDropCutsTheAnswerShort()
{
    const Reply whole = m_backend.call("GET", manifest);
    QCOMPARE(whole.status, 200);
    const QJsonObject rule{{"path", "/download/windows-version.json"}, {"drop_mid_body", true}};
    QCOMPARE(admin("POST", rule).status, 200);

    const Reply cut = m_backend.call("GET", manifest);
    // The head arrived; the connection ended before the length it announced.
    QCOMPARE(cut.status, 200);
    QCOMPARE(cut.networkError, int(QNetworkReply::RemoteHostClosedError));
    QVERIFY(cut.body.size() < whole.body.size());
}

void BackendServiceTest::badFaultRulesAreRefused()
{
    const Reply reply = admin("POST", json(R"({"path":"api/v1/x","status":99,"latency_ms":-1})"));
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.errorFields(), (QStringList{"path", "latency_ms", "status"}));
}

void BackendServiceTest::faultsAreHiddenFromOtherHosts()
{
    QHostAddress external;
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            external = address;
            break;
        }
    if (external.isNull())
        QSKIP("this machine has no non-loopback IPv4 address to connect from");

    ServiceConfig config;
    QTemporaryDir dir;
    config.dataDir = dir.path();
    config.deployment = DeploymentSettings::load(m_backend.deploymentFile());
    config.hashCost = PasswordHasher::minimal();
    config.faultInjection = true;
    BackendService service(config);
    const QString origin = service.listen(QStringLiteral("0.0.0.0"), 0, std::nullopt);
    const QString port = origin.section(u':', -1);

    QFile tokenFile(QDir(dir.path()).filePath("fault-admin-token"));
    QVERIFY(tokenFile.open(QIODevice::ReadOnly));
    const QByteArray token = tokenFile.readAll().trimmed();
    QNetworkAccessManager network;
    // With the token: to other hosts the path does not exist even so.
    auto send = [&](const QString &host, const QByteArray &method, const QByteArray &body) {
        QNetworkRequest request(QUrl("http://" + host + ":" + port + "/__faults"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("authorization", "Bearer " + token);
        QNetworkReply *reply = network.sendCustomRequest(request, method, body);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(10000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    };
    const QByteArray rule = R"({"path":"/download/windows-version.json","status":500})";
    QCOMPARE(send(external.toString(), "GET", {}), 404);
    QCOMPARE(send(external.toString(), "POST", rule), 404);
    QCOMPARE(send(external.toString(), "DELETE", {}), 404);
    QCOMPARE(service.faults().rules().size(), 0);
    QCOMPARE(send(QStringLiteral("127.0.0.1"), "POST", rule), 200);
    QCOMPARE(service.faults().rules().size(), 1);
}

void BackendServiceTest::faultsAskForTheAdminToken_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("presented");
    QTest::addColumn<int>("status");

    QTest::newRow("POST without a token") << QByteArray("POST") << "none" << 404;
    QTest::newRow("POST, wrong token") << QByteArray("POST") << "wrong" << 404;
    QTest::newRow("POST, token one character short") << QByteArray("POST") << "short" << 404;
    QTest::newRow("POST, token of the start before") << QByteArray("POST") << "earlier" << 404;
    QTest::newRow("GET, wrong token") << QByteArray("GET") << "wrong" << 404;
    QTest::newRow("DELETE, wrong token") << QByteArray("DELETE") << "wrong" << 404;
    QTest::newRow("POST, the token") << QByteArray("POST") << "right" << 200;
    QTest::newRow("GET, the token") << QByteArray("GET") << "right" << 200;
}

// Without the token /__faults is a path like any unknown one, to local programs too.
void BackendServiceTest::faultsAskForTheAdminToken()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, presented);
    QFETCH(int, status);

    QString token = m_backend.faultAdminToken();
    if (presented == "earlier") {
        m_backend.restart();
        QVERIFY(m_backend.faultAdminToken() != token);
    } else if (presented == "wrong") {
        token = BackendHarness::newDevice().secret.left(token.size());
    } else if (presented == "short") {
        token.chop(1);
    } else if (presented == "none") {
        token.clear();
    }
    const QJsonObject rule = json(R"({"path":"/download/windows-version.json","status":503})");
    const Reply reply = m_backend.call(method, "/__faults", method == "POST" ? rule : QJsonObject(), token);
    QCOMPARE(reply.status, status);
    if (status == 404)
        QCOMPARE(reply.message(), QStringLiteral("接口不存在"));
    const bool added = method == "POST" && status == 200;
    QCOMPARE(m_backend.service().faults().rules().size(), added ? 1 : 0);
    QCOMPARE(m_backend.call("GET", manifest).status, added ? 503 : 200);
}

// Made under the usual umask of 022, which would leave a plain new file readable by everyone.
void BackendServiceTest::theAdminTokenIsOwnerOnly()
{
    const mode_t previousMask = ::umask(022);
    BackendHarness backend(BackendHarness::defaultToday, [](ServiceConfig &config) { config.faultInjection = true; });
    ::umask(previousMask);
    const QString path = backend.dataDir() + "/data/fault-admin-token";
    struct stat status
    {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISREG(status.st_mode));
    QCOMPARE(int(status.st_mode & 07777), 0600);
    QCOMPARE(backend.faultAdminToken().size(), 43); // 32 bytes, Base64url
}

void BackendServiceTest::withoutTheOptionNoFaultExists()
{
    BackendHarness plain; // started as by default, without --fault-injection
    QVERIFY(!QFile::exists(plain.dataDir() + "/data/fault-admin-token"));
    const Reply posted = plain.call("POST", "/__faults",
                                    json(R"({"path":"/download/windows-version.json","status":503})"));
    QCOMPARE(posted.status, 404);
    QCOMPARE(posted.message(), QStringLiteral("接口不存在"));
    QCOMPARE(plain.call("GET", "/__faults").status, 404);
    QCOMPARE(plain.call("DELETE", "/__faults").status, 404);

    // Even a rule that got into the injector some other way hits nothing.
    plain.service().faults().add(FaultRule::fromJson(json(R"({"path":"/download/*","drop":true})")));
    const Reply served = plain.call("GET", manifest);
    QCOMPARE(served.status, 200);
    QCOMPARE(served.envelope.value("version").toString(), QStringLiteral(TIDEWELL_VERSION));
}

QTEST_GUILESS_MAIN(BackendServiceTest)
#include "tst_backend_service.moc"
