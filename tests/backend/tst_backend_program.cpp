// The tidewell-backend program itself: its command line, the line that announces the origin,
// HTTPS with the development certificates, and its data surviving a restart of the process.
#include "tidewell_version.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString program = QStringLiteral(TIDEWELL_BACKEND_EXE);
const QString sourceDir = QStringLiteral(TIDEWELL_SOURCE_DIR);
const QRegularExpression readyLine(
    QStringLiteral("^tidewell-backend listening on (https?://127\\.0\\.0\\.1:[0-9]+)\\n$"));

struct HttpAnswer
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QJsonObject json;
    QByteArray body;
    QByteArray contentType;
};
} // namespace

class BackendProgramTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void announcesItsOriginAndStopsOnTerm();
    void refusesBadCommandLines_data();
    void refusesBadCommandLines();
    void helpExplainsTheOptions();
    void servesHttpsWithTheDevelopmentCertificate();
    void keepsItsDataAcrossRestarts();
    void servesTheInstallerItWasGiven();
    void faultInjectionNeedsItsOption_data();
    void faultInjectionNeedsItsOption();

private:
    QStringList baseArguments(const QString &dataDir) const;
    // Starts the program and waits for its ready line; gives the origin.
    QString start(const QStringList &arguments);
    void stop();
    HttpAnswer send(const QByteArray &method, const QString &url, const QJsonObject &body = {},
                    const QString &token = {}, const QString &caFile = {});

    QTemporaryDir m_dir;
    QString m_deployment;
    QProcess m_process;
    QNetworkAccessManager m_network;
};

void BackendProgramTest::initTestCase()
{
    m_deployment = m_dir.filePath("deployment.json");
    QProcess script;
    script.start(sourceDir + "/scripts/make-dev-deployment.sh",
                 {m_deployment, "https://127.0.0.1:1", m_dir.filePath("certs/ca.pem")});
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(script.exitCode(), 0);
}

void BackendProgramTest::cleanup()
{
    stop();
}

QStringList BackendProgramTest::baseArguments(const QString &dataDir) const
{
    return {"--listen", "127.0.0.1:0", "--data", dataDir, "--deployment", m_deployment, "--today", "2025-03-10"};
}

QString BackendProgramTest::start(const QStringList &arguments)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return {};
    QByteArray line;
    while (!line.endsWith('\n') && m_process.state() == QProcess::Running) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(30000))
            break;
        line += m_process.readLine();
    }
    const QRegularExpressionMatch match = readyLine.match(QString::fromUtf8(line));
    if (!match.hasMatch())
        qWarning() << "unexpected first line" << line << m_process.readAllStandardError();
    return match.captured(1);
}

void BackendProgramTest::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

HttpAnswer BackendProgramTest::send(const QByteArray &method, const QString &url, const QJsonObject &body,
                                    const QString &token, const QString &caFile)
{
    QNetworkRequest request{QUrl(url)};
    if (!caFile.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(caFile);
        request.setSslConfiguration(tls);
    }
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    QByteArray payload;
    if (method != "GET") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=utf-8");
        payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, payload);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(30000);
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    answer.body = reply->readAll();
    answer.json = QJsonDocument::fromJson(answer.body).object();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    delete reply;
    return answer;
}

void BackendProgramTest::announcesItsOriginAndStopsOnTerm()
{
    QStringList arguments = baseArguments(m_dir.filePath("announce"));
    arguments << "--http";
    const QString origin = start(arguments);
    QVERIFY(origin.startsWith("http://127.0.0.1:"));
    const HttpAnswer manifest = send("GET", origin + "/download/windows-version.json");
    QCOMPARE(manifest.status, 200);
    QCOMPARE(manifest.json.value("version").toString(), QStringLiteral(TIDEWELL_VERSION));

    m_process.terminate();
    QVERIFY(m_process.waitForFinished(10000));
    QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_process.exitCode(), 0);
    QCOMPARE(m_process.readAllStandardOutput(), QByteArray()); // nothing after the ready line
}

void BackendProgramTest::refusesBadCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withoutDeploymentVariable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("complaint");

    const QString data = m_dir.filePath("refused");
    QTest::newRow("plain HTTP on every interface")
        << QStringList{"--listen", "0.0.0.0:0", "--data", data, "--http", "--deployment", "x"} << false << 2
        << "only allowed on a loopback address";
    QTest::newRow("HTTPS without certificate")
        << QStringList{"--listen", "127.0.0.1:0", "--data", data, "--deployment", "x"} << false << 2 << "--tls-cert";
    QTest::newRow("no data folder") << QStringList{"--listen", "127.0.0.1:0", "--http", "--deployment", "x"} << false
                                    << 2 << "--data";
    QTest::newRow("listen without port") << QStringList{"--listen", "127.0.0.1",    "--data", data,
                                                        "--http",   "--deployment", "x"}
                                         << false << 2 << "HOST:PORT";
    QTest::newRow("host name instead of address")
        << QStringList{"--listen", "example.com:0", "--data", data, "--http", "--deployment", "x"} << false << 2
        << "neither localhost nor an IP address";
    QTest::newRow("impossible today") << QStringList{"--listen",     "127.0.0.1:0", "--data",  data,        "--http",
                                                     "--deployment", "x",           "--today", "2025-02-30"}
                                      << false << 2 << "--today";
    QTest::newRow("no deployment settings")
        << QStringList{"--listen", "127.0.0.1:0", "--data", data, "--http"} << true << 2 << "TIDEWELL_DEPLOYMENT";
    QTest::newRow("unreadable deployment settings") << QStringList{"--listen",
                                                                   "127.0.0.1:0",
                                                                   "--data",
                                                                   data,
                                                                   "--http",
                                                                   "--deployment",
                                                                   m_dir.filePath("missing.json")}
                                                    << false << 1 << "deployment settings";
    QTest::newRow("installer that is not there") << QStringList{"--listen",
                                                                "127.0.0.1:0",
                                                                "--data",
                                                                data,
                                                                "--http",
                                                                "--deployment",
                                                                m_deployment,
                                                                "--windows-installer",
                                                                m_dir.filePath("Tidewell-9.9.9-setup.exe")}
                                                 << false << 1 << "--windows-installer";
    QTest::newRow("installer with a name unfit for a path") << QStringList{"--listen",
                                                                           "127.0.0.1:0",
                                                                           "--data",
                                                                           data,
                                                                           "--http",
                                                                           "--deployment",
                                                                           m_deployment,
                                                                           "--windows-installer",
                                                                           m_dir.filePath("set up?.exe")}
                                                            << false << 1 << "the name must be";
    QTest::newRow("unknown option") << QStringList{"--listen", "127.0.0.1:0", "--data", data, "--http", "--colour"}
                                    << false << 2 << "colour";
}

void BackendProgramTest::refusesBadCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withoutDeploymentVariable);
    QFETCH(int, exitCode);
    QFETCH(QString, complaint);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("TIDEWELL_DEPLOYMENT");
    if (!withoutDeploymentVariable)
        environment.insert("TIDEWELL_DEPLOYMENT", m_deployment);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardOutput(), QByteArray()); // never a ready line
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(errors.contains(complaint), qPrintable(errors));
}

void BackendProgramTest::helpExplainsTheOptions()
{
    QProcess process;
    process.start(program, {"--help"});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char *option : {"--listen", "--data", "--http", "--tls-cert", "--tls-key", "--today",
                               "--manifest-version", "--deployment", "--fault-injection"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
}

void BackendProgramTest::servesHttpsWithTheDevelopmentCertificate()
{
    const QString certs = m_dir.filePath("certs");
    QProcess script;
    script.start(sourceDir + "/scripts/make-dev-certs.sh", {certs});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);

    QStringList arguments = baseArguments(m_dir.filePath("https"));
    arguments << "--tls-cert" << certs + "/server.pem"
              << "--tls-key" << certs + "/server.key"
              << "--manifest-version"
              << "0.7.40";
    const QString origin = start(arguments);
    QVERIFY(origin.startsWith("https://127.0.0.1:"));

    const HttpAnswer trusted = send("GET", origin + "/download/windows-version.json", {}, {}, certs + "/ca.pem");
    QCOMPARE(trusted.error, QNetworkReply::NoError);
    QCOMPARE(trusted.json.value("version").toString(), QStringLiteral("0.7.40"));
    QCOMPARE(trusted.json.value("url").toString(), origin + "/download/tidewell-setup-0.7.40.exe");
    // The certificate names localhost as well.
    const QString viaName = QString(origin).replace("127.0.0.1", "localhost");
    QCOMPARE(send("GET", viaName + "/download/windows-version.json", {}, {}, certs + "/ca.pem").status, 200);
    // Without the development CA the certificate is not trusted (on a new connection: the
    // network manager would reuse the one already checked).
    m_network.clearConnectionCache();
    QCOMPARE(send("GET", origin + "/download/windows-version.json").error, QNetworkReply::SslHandshakeFailedError);
}

void BackendProgramTest::keepsItsDataAcrossRestarts()
{
    QStringList arguments = baseArguments(m_dir.filePath("restart"));
    arguments << "--http";
    QString origin = start(arguments);
    QVERIFY(!origin.isEmpty());
    const HttpAnswer registered = send("POST", origin + "/api/v1/auth/register",
                                       {{"email", "ivan@example.com"}, {"password", "secret123"}});
    QCOMPARE(registered.status, 201);
    const QString token = registered.json.value("data").toObject().value("access_token").toString();
    QCOMPARE(send("POST", origin + "/api/v1/topics", {{"preset_key", "robotics"}}, token).status, 201);
    stop();

    origin = start(arguments);
    QVERIFY(!origin.isEmpty());
    const HttpAnswer topics = send("GET", origin + "/api/v1/topics", {}, token);
    QCOMPARE(topics.status, 200);
    QCOMPARE(topics.json.value("data").toArray().at(0).toObject().value("name").toString(), QStringLiteral("机器人"));
    QCOMPARE(
        send("POST", origin + "/api/v1/auth/login", {{"email", "ivan@example.com"}, {"password", "secret123"}}).status,
        200);
}

void BackendProgramTest::servesTheInstallerItWasGiven()
{
    // Bytes no text codec would pass through unchanged.
    QByteArray bytes("MZ\x90\x00\x03", 5);
    bytes.append(QByteArray(300 * 1024, '\xfe'));
    const QString path = m_dir.filePath("Tidewell-0.8.1-setup.exe");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QStringList arguments = baseArguments(m_dir.filePath("installer"));
    arguments << "--http"
              << "--windows-installer" << path;
    const QString origin = start(arguments);
    QVERIFY(!origin.isEmpty());

    // Announced with the version in its name, at its own name.
    const HttpAnswer manifest = send("GET", origin + "/download/windows-version.json");
    QCOMPARE(manifest.json.value("version").toString(), QStringLiteral("0.8.1"));
    QCOMPARE(manifest.json.value("url").toString(), origin + "/download/Tidewell-0.8.1-setup.exe");

    const HttpAnswer download = send("GET", manifest.json.value("url").toString());
    QCOMPARE(download.status, 200);
    QCOMPARE(download.contentType, QByteArray("application/vnd.microsoft.portable-executable"));
    QCOMPARE(download.body, bytes);
    QCOMPARE(send("GET", origin + "/download/tidewell-setup-0.8.1.exe").status, 404);
}

void BackendProgramTest::faultInjectionNeedsItsOption_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("ruleStatus");
    QTest::addColumn<int>("manifestStatus");

    QTest::newRow("default: no /__faults") << false << 404 << 200;
    QTest::newRow("--fault-injection") << true << 200 << 503;
}

// With the option, /__faults asks for the token the program writes beside its database.
void BackendProgramTest::faultInjectionNeedsItsOption()
{
    QFETCH(bool, enabled);
    QFETCH(int, ruleStatus);
    QFETCH(int, manifestStatus);

    const QString dataDir = m_dir.filePath(enabled ? "faults-on" : "faults-off");
    QStringList arguments = baseArguments(dataDir);
    arguments << "--http";
    if (enabled)
        arguments << "--fault-injection";
    const QString origin = start(arguments);
    QVERIFY(!origin.isEmpty());
    QFile tokenFile(dataDir + "/fault-admin-token");
    QCOMPARE(tokenFile.exists(), enabled);
    QString token;
    if (enabled) {
        QVERIFY(tokenFile.open(QIODevice::ReadOnly));
        token = QString::fromLatin1(tokenFile.readAll().trimmed());
    }
    const QJsonObject rule{{"path", "/download/windows-version.json"}, {"status", 503}};
    QCOMPARE(send("POST", origin + "/__faults", rule).status, 404);
    QCOMPARE(send("POST", origin + "/__faults", rule, token).status, ruleStatus);
    QCOMPARE(send("GET", origin + "/download/windows-version.json").status, manifestStatus);
}

QTEST_GUILESS_MAIN(BackendProgramTest)
#include "tst_backend_program.moc"
