// Checks that cut across every endpoint: the 401 answers, field errors for bad input, and what
// a write leaves behind surviving a restart of the service.
#include "backend_harness.h"

#include <QJsonDocument>
#include <QTest>

namespace {
const QString api = QStringLiteral("/api/v1");

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

class BackendContractTest final : public QObject
{
    Q_OBJECT

private slots:
    void refusesMissingAndUnknownTokens_data();
    void refusesMissingAndUnknownTokens();
    void refusesExpiredTokens();
    void refusesInvalidInputNamingTheFields_data();
    void refusesInvalidInputNamingTheFields();
    void keepsWhatWasWrittenAcrossARestart_data();
    void keepsWhatWasWrittenAcrossARestart();

private:
    // Replaces {topic} with a fresh topic of the account and {article} with an item of today.
    QString fillPlaceholders(QString path, const QString &token);

    BackendHarness m_backend;
};

QString BackendContractTest::fillPlaceholders(QString path, const QString &token)
{
    if (path.contains(QLatin1String("{topic}"))) {
        const Reply topic = m_backend.call("POST", api + QStringLiteral("/topics"),
                                           json(R"({"name":"固态电池","keywords":["固态电池"]})"), token);
        path.replace(QLatin1String("{topic}"), topic.object().value(QStringLiteral("id")).toString());
    }
    if (path.contains(QLatin1String("{article}"))) {
        const Reply brief = m_backend.call("GET", api + QStringLiteral("/daily-brief"), {}, token);
        const QJsonObject first = brief.object()
                                      .value(QStringLiteral("sections"))
                                      .toArray()
                                      .at(0)
                                      .toObject()
                                      .value(QStringLiteral("items"))
                                      .toArray()
                                      .at(0)
                                      .toObject();
        path.replace(QLatin1String("{article}"), first.value(QStringLiteral("id")).toString());
    }
    return path;
}

void BackendContractTest::refusesMissingAndUnknownTokens_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");

    const QJsonObject none;
    QTest::newRow("merge") << QByteArray("POST") << "/auth/device/merge" << BackendHarness::newDevice().credentials();
    QTest::newRow("me") << QByteArray("GET") << "/auth/me" << none;
    QTest::newRow("settings") << QByteArray("PUT") << "/auth/me/settings" << json(R"({"push_time":"09:00"})");
    QTest::newRow("password") << QByteArray("POST") << "/auth/me/password"
                              << json(R"({"current_password":"secret123","new_password":"secret456"})");
    QTest::newRow("today's brief") << QByteArray("GET") << "/daily-brief" << none;
    QTest::newRow("brief of a date") << QByteArray("GET") << "/daily-brief?date=2025-03-01" << none;
    QTest::newRow("read mark") << QByteArray("PUT") << "/articles/20250310-semi-01/read?read=true" << none;
    QTest::newRow("history") << QByteArray("GET") << "/daily-brief/history?days=30" << none;
    QTest::newRow("search") << QByteArray("GET") << "/search?q=%E8%8A%AF%E7%89%87&limit=20&offset=0" << none;
    QTest::newRow("topics") << QByteArray("GET") << "/topics" << none;
    QTest::newRow("presets") << QByteArray("GET") << "/topics/presets" << none;
    QTest::newRow("create topic") << QByteArray("POST") << "/topics" << json(R"({"preset_key":"ai"})");
    QTest::newRow("switch topic") << QByteArray("PATCH") << "/topics/t_0" << json(R"({"enabled":false})");
    QTest::newRow("delete topic") << QByteArray("DELETE") << "/topics/t_0" << none;
}

void BackendContractTest::refusesMissingAndUnknownTokens()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);

    const Reply missing = m_backend.call(method, api + path, body);
    QCOMPARE(missing.status, 401);
    QCOMPARE(missing.code(), 40100);
    QCOMPARE(missing.message(), QStringLiteral("请先登录"));
    QVERIFY(missing.data().isNull());
    QCOMPARE(missing.header("www-authenticate"), QByteArray("Bearer"));

    const Reply unknown = m_backend.call(method, api + path, body,
                                         QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    QCOMPARE(unknown.status, 401);
    QCOMPARE(unknown.code(), 40101);
    QCOMPARE(unknown.message(), QStringLiteral("登录已失效，请重新登录"));
}

void BackendContractTest::refusesExpiredTokens()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    const QString token = m_backend.signInDevice(device);
    QCOMPARE(m_backend.call("GET", api + QStringLiteral("/auth/me"), {}, token).status, 200);

    m_backend.advanceClock(31 * 24 * 3600);
    const Reply expired = m_backend.call("GET", api + QStringLiteral("/auth/me"), {}, token);
    QCOMPARE(expired.status, 401);
    QCOMPARE(expired.code(), 40101);
    // The device itself is still known: signing in again gives a working token.
    const QString fresh = m_backend.signInDevice(device);
    QCOMPARE(m_backend.call("GET", api + QStringLiteral("/auth/me"), {}, fresh).status, 200);
}

void BackendContractTest::refusesInvalidInputNamingTheFields_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedIn"); // with the token of a fresh e-mail account
    QTest::addColumn<QStringList>("fields");

    const QByteArray device = QByteArray(R"("device_id":")") + BackendHarness::newDevice().id.toLatin1()
                              + R"(","device_secret":")" + BackendHarness::newDevice().secret.toLatin1() + '"';
    const QByteArray get;
    QTest::newRow("device: id too short")
        << QByteArray("POST") << "/auth/device"
        << QByteArray(R"({"device_id":"abc","device_secret":")" + BackendHarness::newDevice().secret.toLatin1() + "\"}")
        << false << QStringList{"device_id"};
    // Each check covers the whole text: a newline after a valid value is no longer the end of it.
    QTest::newRow("device: id with a trailing newline")
        << QByteArray("POST") << "/auth/device"
        << QByteArray(R"({"device_id":")" + BackendHarness::newDevice().id.toLatin1() + R"(\n","device_secret":")"
                      + BackendHarness::newDevice().secret.toLatin1() + R"(\n"})")
        << false << QStringList{"device_id", "device_secret"};
    QTest::newRow("settings: time with a trailing newline")
        << QByteArray("PUT") << "/auth/me/settings" << QByteArray(R"({"push_time":"07:30\n"})") << true
        << QStringList{"push_time"};
    QTest::newRow("brief: date with a trailing newline")
        << QByteArray("GET") << "/daily-brief?date=2025-03-10%0A" << get << true << QStringList{"date"};
    QTest::newRow("history: days with a trailing newline")
        << QByteArray("GET") << "/daily-brief/history?days=7%0A" << get << true << QStringList{"days"};
    QTest::newRow("search: limit with a trailing newline")
        << QByteArray("GET") << "/search?q=AI&limit=20%0A&offset=0" << get << true << QStringList{"limit"};
    QTest::newRow("device: nothing given") << QByteArray("POST") << "/auth/device" << QByteArray("{}") << false
                                           << QStringList{"device_id", "device_secret"};
    QTest::newRow("device: body not JSON")
        << QByteArray("POST") << "/auth/device" << QByteArray("{device") << false << QStringList{"body"};
    QTest::newRow("migrate: address outside the device domain")
        << QByteArray("POST") << "/auth/device/migrate"
        << QByteArray(R"({"legacy_email":"someone@example.com","legacy_password":"x",)" + device + "}") << false
        << QStringList{"legacy_email"};
    QTest::newRow("login: no password") << QByteArray("POST") << "/auth/login"
                                        << QByteArray(R"({"email":"a@example.com"})") << false
                                        << QStringList{"password"};
    QTest::newRow("login: e-mail as a number")
        << QByteArray("POST") << "/auth/login" << QByteArray(R"({"email":5,"password":"secret123"})") << false
        << QStringList{"email"};
    QTest::newRow("register: address without domain")
        << QByteArray("POST") << "/auth/register" << QByteArray(R"({"email":"alice","password":"secret123"})") << false
        << QStringList{"email"};
    QTest::newRow("register: password without digit")
        << QByteArray("POST") << "/auth/register"
        << QByteArray(R"({"email":"a@example.com","password":"secretsecret"})") << false << QStringList{"password"};
    QTest::newRow("register: password of seven")
        << QByteArray("POST") << "/auth/register" << QByteArray(R"({"email":"a@example.com","password":"secr123"})")
        << false << QStringList{"password"};
    QTest::newRow("register: device domain")
        << QByteArray("POST") << "/auth/register"
        << QByteArray(R"({"email":"me@device.tidewell.local","password":"secret123"})") << false
        << QStringList{"email"};
    QTest::newRow("register: every field wrong")
        << QByteArray("POST") << "/auth/register" << QByteArray(R"({"email":"x","password":"y","display_name":7})")
        << false << QStringList{"email", "password", "display_name"};
    QTest::newRow("merge: device id too short")
        << QByteArray("POST") << "/auth/device/merge" << QByteArray(R"({"device_id":"short","device_secret":"short"})")
        << true << QStringList{"device_id", "device_secret"};
    QTest::newRow("settings: 25 o'clock") << QByteArray("PUT") << "/auth/me/settings"
                                          << QByteArray(R"({"push_time":"25:00"})") << true << QStringList{"push_time"};
    QTest::newRow("settings: unknown zone and voice")
        << QByteArray("PUT") << "/auth/me/settings"
        << QByteArray(R"({"timezone":"Mars/Olympus","tts_voice":"机器人声"})") << true
        << QStringList{"timezone", "tts_voice"};
    QTest::newRow("settings: speed 3") << QByteArray("PUT") << "/auth/me/settings" << QByteArray(R"({"tts_speed":3})")
                                       << true << QStringList{"tts_speed"};
    QTest::newRow("settings: speed as text")
        << QByteArray("PUT") << "/auth/me/settings" << QByteArray(R"({"tts_speed":"1.5"})") << true
        << QStringList{"tts_speed"};
    QTest::newRow("password: weak new password")
        << QByteArray("POST") << "/auth/me/password"
        << QByteArray(R"({"current_password":"secret123","new_password":"abcdefgh"})") << true
        << QStringList{"new_password"};
    QTest::newRow("password: new equals current")
        << QByteArray("POST") << "/auth/me/password"
        << QByteArray(R"({"current_password":"secret123","new_password":"secret123"})") << true
        << QStringList{"new_password"};
    QTest::newRow("password: wrong current password")
        << QByteArray("POST") << "/auth/me/password"
        << QByteArray(R"({"current_password":"wrong1234","new_password":"secret456"})") << true
        << QStringList{"current_password"};
    QTest::newRow("brief: month 13") << QByteArray("GET") << "/daily-brief?date=2025-13-01" << get << true
                                     << QStringList{"date"};
    QTest::newRow("brief: not a date") << QByteArray("GET") << "/daily-brief?date=yesterday" << get << true
                                       << QStringList{"date"};
    QTest::newRow("read mark: flag yes") << QByteArray("PUT") << "/articles/{article}/read?read=yes" << get << true
                                         << QStringList{"read"};
    QTest::newRow("history: zero days") << QByteArray("GET") << "/daily-brief/history?days=0" << get << true
                                        << QStringList{"days"};
    QTest::newRow("search: blank query") << QByteArray("GET") << "/search?q=+++&limit=20&offset=0" << get << true
                                         << QStringList{"q"};
    QTest::newRow("search: limit 0") << QByteArray("GET") << "/search?q=AI&limit=0&offset=0" << get << true
                                     << QStringList{"limit"};
    QTest::newRow("search: negative offset")
        << QByteArray("GET") << "/search?q=AI&limit=20&offset=-20" << get << true << QStringList{"offset"};
    QTest::newRow("topic: blank name") << QByteArray("POST") << "/topics"
                                       << QByteArray(R"({"name":"  ","keywords":[]})") << true << QStringList{"name"};
    QTest::newRow("topic: keywords as text")
        << QByteArray("POST") << "/topics" << QByteArray(R"({"name":"固态电池","keywords":"固态电池, 硫化物"})") << true
        << QStringList{"keywords"};
    QTest::newRow("topic: unknown preset")
        << QByteArray("POST") << "/topics" << QByteArray(R"({"preset_key":"tulips"})") << true
        << QStringList{"preset_key"};
    QTest::newRow("topic switch: no enabled")
        << QByteArray("PATCH") << "/topics/{topic}" << QByteArray("{}") << true << QStringList{"enabled"};
    QTest::newRow("topic switch: enabled as text")
        << QByteArray("PATCH") << "/topics/{topic}" << QByteArray(R"({"enabled":"false"})") << true
        << QStringList{"enabled"};
}

void BackendContractTest::refusesInvalidInputNamingTheFields()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedIn);
    QFETCH(QStringList, fields);

    QString token;
    if (signedIn) {
        static int accounts = 0;
        token = m_backend.registerEmail(QStringLiteral("field%1@example.com").arg(++accounts));
    }
    const Reply reply = m_backend.callRaw(method, api + fillPlaceholders(path, token), body, token);
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.code(), 40000);
    QCOMPARE(reply.message(), QStringLiteral("请求参数有误"));
    QCOMPARE(reply.errorFields(), fields);
    for (const QString &field : fields)
        QVERIFY2(!reply.reasonFor(field).isEmpty(), qPrintable(field));
}

void BackendContractTest::keepsWhatWasWrittenAcrossARestart_data()
{
    QTest::addColumn<QJsonArray>("writes"); // {method, path, body} in order
    QTest::addColumn<QString>("readPath"); // GET after the writes, compared before and after

    QTest::newRow("preferences") << QJsonArray{QJsonObject{
        {"method", "PUT"},
        {"path", "/auth/me/settings"},
        {"body", json(R"({"push_time":"06:45","timezone":"Asia/Tokyo","tts_voice":"英文男声","tts_speed":1.3})")}}}
                                 << QStringLiteral("/auth/me");
    QTest::newRow("topics, one switched off")
        << QJsonArray{QJsonObject{
                          {"method", "POST"}, {"path", "/topics"}, {"body", json(R"({"preset_key":"robotics"})")}},
                      QJsonObject{
                          {"method", "PATCH"}, {"path", "/topics/{topic}"}, {"body", json(R"({"enabled":false})")}}}
        << QStringLiteral("/topics");
    QTest::newRow("read mark in the brief") << QJsonArray{QJsonObject{
        {"method", "PUT"}, {"path", "/articles/{article}/read?read=true"}, {"body", QJsonObject()}}}
                                            << QStringLiteral("/daily-brief");
    QTest::newRow("subscriptions order the brief") << QJsonArray{QJsonObject{
        {"method", "POST"}, {"path", "/topics"}, {"body", json(R"({"preset_key":"fintech"})")}}}
                                                   << QStringLiteral("/daily-brief?date=2025-03-02");
    QTest::newRow("history") << QJsonArray{QJsonObject{
        {"method", "POST"}, {"path", "/topics"}, {"body", json(R"({"preset_key":"aerospace"})")}}}
                             << QStringLiteral("/daily-brief/history?days=30");
    QTest::newRow("search archive") << QJsonArray{} << QStringLiteral("/search?q=%E7%94%B5%E6%B1%A0&limit=20&offset=0");
    QTest::newRow("presets and subscribed keys")
        << QJsonArray{QJsonObject{{"method", "POST"}, {"path", "/topics"}, {"body", json(R"({"preset_key":"ev"})")}}}
        << QStringLiteral("/topics/presets");
}

void BackendContractTest::keepsWhatWasWrittenAcrossARestart()
{
    QFETCH(QJsonArray, writes);
    QFETCH(QString, readPath);

    static int accounts = 0;
    const QString token = m_backend.registerEmail(QStringLiteral("restart%1@example.com").arg(++accounts));
    for (const QJsonValue &value : writes) {
        const QJsonObject write = value.toObject();
        const QString path = fillPlaceholders(write.value("path").toString(), token);
        const Reply reply = m_backend.call(write.value("method").toString().toLatin1(), api + path,
                                           write.value("body").toObject(), token);
        QVERIFY2(reply.status < 300, reply.body.constData());
    }
    const Reply before = m_backend.call("GET", api + readPath, {}, token);
    QCOMPARE(before.status, 200);

    m_backend.restart();

    // The same token still works, and the same read gives the same answer.
    const Reply after = m_backend.call("GET", api + readPath, {}, token);
    QCOMPARE(after.status, 200);
    QCOMPARE(after.envelope, before.envelope);
}

QTEST_GUILESS_MAIN(BackendContractTest)
#include "tst_backend_contract.moc"
