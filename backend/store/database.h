#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The service's SQLite file: opened in WAL mode with foreign keys on, its schema created or
// upgraded on open. Values only ever reach SQL as bound parameters.
class Database final
{
public:
    explicit Database(const QString &filePath);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Prepares the statement, binds the values in order and runs it. Throws StorageError.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const;

    void beginTransaction();
    void commit();
    void rollback();

private:
    void migrate();

    QString m_connectionName;
};
