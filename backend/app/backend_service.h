#pragma once

#include "app/service_config.h"

#include <QObject>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class FaultInjector;

// The whole service, put together: storage in dataDir/tidewell-backend.sqlite, sample content,
// accounts, the routes and the HTTP(S) listener. Destroying it closes the database.
class BackendService final : public QObject
{
    Q_OBJECT

public:
    static inline const QString databaseFileName = QStringLiteral("tidewell-backend.sqlite");

    // Opens (or creates) the store, fills the content window and seeds the legacy account.
    // Throws std::runtime_error (or StorageError) with the reason.
    explicit BackendService(ServiceConfig config, QObject *parent = nullptr);
    ~BackendService() override;

    // Starts listening; gives the origin, e.g. "https://127.0.0.1:43211". host is "localhost"
    // or an IP address; tls none means plain HTTP.
    QString listen(const QString &host, quint16 port, const std::optional<QSslConfiguration> &tls);
    void setAccessLog(bool enabled);
    FaultInjector &faults();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
