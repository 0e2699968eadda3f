#include "backend_harness.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

QByteArray Reply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QStringList Reply::errorFields() const
{
    QStringList fields;
    for (const QJsonValue &error : object().value(QStringLiteral("errors")).toArray())
        fields.append(error.toObject().value(QStringLiteral("field")).toString());
    return fields;
}

QString Reply::reasonFor(const QString &field) const
{
    for (const QJsonValue &error : object().value(QStringLiteral("errors")).toArray())
        if (error.toObject().value(QStringLiteral("field")).toString() == field)
            return error.toObject().value(QStringLiteral("reason")).toString();
    return {};
}

QJsonObject BackendHarness::Device::credentials() const
{
    return QJsonObject{{QStringLiteral("device_id"), id}, {QStringLiteral("device_secret"), secret}};
}

BackendHarness::Device BackendHarness::newDevice()
{
    auto hex = [](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("0123456789abcdef").at(QRandomGenerator::global()->bounded(16));
        return text;
    };
    return Device{hex(48), hex(64)};
}

BackendHarness::BackendHarness(QDate today, Configure configure)
    : m_today(today)
    , m_configure(std::move(configure))
    , m_now(QDateTime(today, QTime(9, 0), Qt::UTC))
{
    QFile file(deploymentFile());
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the deployment file");
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("backend_origin"), QStringLiteral("http://127.0.0.1")},
                                         {QStringLiteral("device_account_domain"), deviceDomain},
                                         {QStringLiteral("legacy_device_email"), legacyEmail},
                                         {QStringLiteral("legacy_device_password"), legacyPassword},
                                         {QStringLiteral("extra_ca_file"), QString()}})
                   .toJson(QJsonDocument::Compact));
    file.close();
    start();
}

BackendHarness::~BackendHarness() = default;

QString BackendHarness::deploymentFile() const
{
    return m_dir.filePath(QStringLiteral("deployment.json"));
}

QString BackendHarness::faultAdminToken() const
{
    QFile file(m_dir.filePath(QStringLiteral("data/fault-admin-token")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fault admin token: is fault injection on?");
    return QString::fromLatin1(file.readAll().trimmed());
}

void BackendHarness::start()
{
    ServiceConfig config;
    config.dataDir = m_dir.filePath(QStringLiteral("data"));
    config.deployment = DeploymentSettings::load(deploymentFile());
    config.today = m_today;
    config.now = [this] { return m_now; };
    // Argon2id at its lowest cost: these accounts are throwaway, and hashing is not under test.
    config.hashCost = PasswordHasher::minimal();
    // Tests register many accounts from one address; the limit has a test of its own.
    config.registrationLimits.perAddress = 1000;
    if (m_configure)
        m_configure(config);
    m_service = std::make_unique<BackendService>(config);
    m_origin = m_service->listen(QStringLiteral("127.0.0.1"), 0, std::nullopt);
}

void BackendHarness::stop()
{
    m_service.reset();
}

void BackendHarness::restart()
{
    stop();
    // Connections to the old port are useless now.
    m_network.clearConnectionCache();
    start();
}

Reply BackendHarness::call(const QByteArray &method, const QString &path, const QJsonObject &body, const QString &token)
{
    return read(send(method, path, body, token));
}

QNetworkReply *BackendHarness::send(const QByteArray &method, const QString &path, const QJsonObject &body,
                                    const QString &token)
{
    const bool withBody = method == "POST" || method == "PUT" || method == "PATCH";
    const QByteArray bytes = withBody ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
    return m_network.sendCustomRequest(request(path, token, !bytes.isEmpty()), method, bytes);
}

QNetworkRequest BackendHarness::request(const QString &path, const QString &token, bool withBody) const
{
    QNetworkRequest request(QUrl(m_origin + path));
    request.setRawHeader("accept", "application/json");
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    if (withBody)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    return request;
}

Reply BackendHarness::read(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(30000))
        qFatal("no answer from the service within 30 s");
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    result.networkError = reply->error();
    result.envelope = QJsonDocument::fromJson(result.body).object();
    reply->deleteLater();
    return result;
}

Reply BackendHarness::callRaw(const QByteArray &method, const QString &path, const QByteArray &body,
                              const QString &token)
{
    return read(m_network.sendCustomRequest(request(path, token, !body.isEmpty()), method, body));
}

QList<Reply> BackendHarness::callAtOnce(const QByteArray &method, const QString &path, const QList<QJsonObject> &bodies,
                                        const QString &token)
{
    QList<QNetworkReply *> pending;
    for (const QJsonObject &body : bodies)
        pending.append(m_network.sendCustomRequest(request(path, token, true), method,
                                                   QJsonDocument(body).toJson(QJsonDocument::Compact)));
    QList<Reply> replies;
    for (QNetworkReply *reply : pending)
        replies.append(read(reply));
    return replies;
}

QString BackendHarness::signInDevice(const Device &device)
{
    const Reply reply = call("POST", QStringLiteral("/api/v1/auth/device"), device.credentials());
    if (reply.status != 200)
        qFatal("device sign-in refused: %s", reply.body.constData());
    return reply.object().value(QStringLiteral("access_token")).toString();
}

QString BackendHarness::registerEmail(const QString &email, const QString &password)
{
    const Reply reply = call("POST", QStringLiteral("/api/v1/auth/register"),
                             {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    if (reply.status != 201)
        qFatal("registration refused: %s", reply.body.constData());
    return reply.object().value(QStringLiteral("access_token")).toString();
}

void BackendHarness::setDeviceSecretHash(const QString &deviceId, const QString &hash)
{
    const QString connection = QStringLiteral("harness-edit");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("data/") + BackendService::databaseFileName));
        QSqlQuery update(db);
        if (!db.open() || !update.prepare(QStringLiteral("UPDATE users SET password_hash = ? WHERE device_id = ?")))
            qFatal("cannot open the service's database");
        update.addBindValue(hash);
        update.addBindValue(deviceId);
        if (!update.exec() || update.numRowsAffected() != 1)
            qFatal("no device account %s", qPrintable(deviceId));
    }
    QSqlDatabase::removeDatabase(connection);
}
