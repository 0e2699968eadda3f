// Round trips to the real tidewell-backend program over loopback HTTP: today's brief (plain and
// personalised) and archive searches, each a complete request from a QNetworkAccessManager.
// The server runs in its own process with a fixed "today" and a fresh data folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

class BackendProcess
{
public:
    BackendProcess()
    {
        const QString deployment = m_dir.filePath("deployment.json");
        QFile file(deployment);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"backend_origin":"http://127.0.0.1","device_account_domain":"device.tidewell.local",)"
                   R"("legacy_device_email":"legacy-shared@device.tidewell.local",)"
                   R"("legacy_device_password":"TidewellShare1","extra_ca_file":""})");
        file.close();
        m_process.start(QStringLiteral(TIDEWELL_BACKEND_EXE),
                        {"--listen", "127.0.0.1:0", "--http", "--data", m_dir.filePath("data"), "--deployment",
                         deployment, "--today", "2025-03-10"});
        QByteArray line;
        while (!line.endsWith('\n') && m_process.waitForReadyRead(30000))
            line += m_process.readLine();
        static const QRegularExpression ready("listening on (\\S+)");
        m_origin = ready.match(QString::fromUtf8(line)).captured(1);
        if (m_origin.isEmpty())
            qFatal("tidewell-backend did not start: %s", m_process.readAllStandardError().constData());
    }

    ~BackendProcess()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }

    QByteArray call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                    const QString &token = {})
    {
        QNetworkRequest request(QUrl(m_origin + "/api/v1" + path));
        if (!token.isEmpty())
            request.setRawHeader("authorization", "Bearer " + token.toUtf8());
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=utf-8");
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray answer = reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            qFatal("request %s failed: %s", qPrintable(path), answer.constData());
        delete reply;
        return answer;
    }

    QString signInDevice(const QByteArray &id)
    {
        const QByteArray body = R"({"device_id":")" + id + R"(","device_secret":")" + id + id.left(16)
                                + R"(","display_name":"桌面用户"})";
        return QJsonDocument::fromJson(call("POST", "/auth/device", body))
            .object()
            .value("data")
            .toObject()
            .value("access_token")
            .toString();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QNetworkAccessManager m_network;
    QString m_origin;
};

BackendProcess &backend()
{
    static BackendProcess process;
    return process;
}

QString plainToken()
{
    static const QString token = backend().signInDevice(QByteArray(48, 'a'));
    return token;
}

QString personalToken()
{
    static const QString token = [] {
        const QString token = backend().signInDevice(QByteArray(48, 'b'));
        for (const char *preset : {"semiconductor", "ai", "ev"})
            backend().call("POST", "/topics", QByteArray(R"({"preset_key":")") + preset + "\"}", token);
        backend().call("POST", "/topics", R"({"name":"固态电池","keywords":["固态电池","硫化物"]})", token);
        return token;
    }();
    return token;
}

QString encoded(const char *query)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(query)));
}

void BM_DailyBrief(benchmark::State &state)
{
    const QString token = plainToken();
    for (auto _ : state)
        benchmark::DoNotOptimize(backend().call("GET", "/daily-brief", {}, token));
}
BENCHMARK(BM_DailyBrief)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DailyBriefPersonalised(benchmark::State &state)
{
    const QString token = personalToken();
    for (auto _ : state)
        benchmark::DoNotOptimize(backend().call("GET", "/daily-brief?date=2025-03-01", {}, token));
}
BENCHMARK(BM_DailyBriefPersonalised)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SearchFirstPage(benchmark::State &state)
{
    const QString token = plainToken();
    const QString path = "/search?q=" + encoded("电池") + "&limit=20&offset=0";
    for (auto _ : state)
        benchmark::DoNotOptimize(backend().call("GET", path, {}, token));
}
BENCHMARK(BM_SearchFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SearchTwoTermsLaterPage(benchmark::State &state)
{
    const QString token = plainToken();
    const QString path = "/search?q=" + encoded("公司 亿元") + "&limit=20&offset=20";
    for (auto _ : state)
        benchmark::DoNotOptimize(backend().call("GET", path, {}, token));
}
BENCHMARK(BM_SearchTwoTermsLaterPage)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
