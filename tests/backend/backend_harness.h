#pragma once

#include "app/backend_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

// One answer of the service, read over a real socket.
struct Reply
{
    int status = 0;
    QByteArray body;
    QJsonObject envelope; // empty when the body is not a JSON object
    QByteArray header(const QByteArray &name) const;
    QList<QPair<QByteArray, QByteArray>> headers;
    int networkError = 0;

    QJsonValue data() const { return envelope.value(QStringLiteral("data")); }
    QJsonObject object() const { return data().toObject(); }
    int code() const { return envelope.value(QStringLiteral("code")).toInt(); }
    QString message() const { return envelope.value(QStringLiteral("message")).toString(); }
    // The fields named in data.errors, in order.
    QStringList errorFields() const;
    QString reasonFor(const QString &field) const;
};

// The stand-in backend run in-process on 127.0.0.1 (plain HTTP) with a temporary data folder,
// a fixed "today" and a clock the test can move; requests go through QNetworkAccessManager.
class BackendHarness final
{
public:
    static inline const QDate defaultToday{2025, 3, 10};
    static inline const QString deviceDomain = QStringLiteral("device.tidewell.local");
    static inline const QString legacyEmail = QStringLiteral("legacy-shared@device.tidewell.local");
    static inline const QString legacyPassword = QStringLiteral("TidewellShare1");

    // configure may change the service's settings (say, turn fault injection on) before each start.
    using Configure = std::function<void(ServiceConfig &)>;
    explicit BackendHarness(QDate today = defaultToday, Configure configure = {});
    ~BackendHarness();

    // Stops the service and starts a new one on the same data folder (a restart).
    void restart();
    void stop();
    void advanceClock(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    QString origin() const { return m_origin; }
    BackendService &service() { return *m_service; }
    QString dataDir() const { return m_dir.path(); }
    QString deploymentFile() const;
    // The token /__faults asks for, as this start wrote it (fault injection on).
    QString faultAdminToken() const;

    Reply call(const QByteArray &method, const QString &path, const QJsonObject &body = {}, const QString &token = {});
    Reply callRaw(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token = {});
    // Sends the request without waiting for its answer; read() waits for it.
    QNetworkReply *send(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                        const QString &token = {});
    static Reply read(QNetworkReply *reply);
    // Sends every body at once (several connections in flight), then waits for all answers.
    QList<Reply> callAtOnce(const QByteArray &method, const QString &path, const QList<QJsonObject> &bodies,
                            const QString &token = {});

    // Ready-made sign-ins; each gives the token (and fails the test on a refusal).
    struct Device
    {
        QString id;
        QString secret;
        QJsonObject credentials() const;
    };
    static Device newDevice();
    QString signInDevice(const Device &device);
    QString registerEmail(const QString &email, const QString &password = QStringLiteral("secret123"));
    // Stores `hash` as the device account's secret hash (say, the Argon2id form older databases hold).
    void setDeviceSecretHash(const QString &deviceId, const QString &hash);

private:
    void start();
    QNetworkRequest request(const QString &path, const QString &token, bool withBody) const;

    QTemporaryDir m_dir;
    QDate m_today;
    Configure m_configure;
    QDateTime m_now;
    QNetworkAccessManager m_network;
    std::unique_ptr<BackendService> m_service;
    QString m_origin;
};
