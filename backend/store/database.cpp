#include "store/database.h"

#include "store/storage_error.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace {
constexpr int schemaVersion = 1;

// Preference columns are NULL while the account never chose a value; the answers fill in the
// defaults, and a merge can tell "chosen" from "default".
const char *const schemaV1[] = {
    R"(CREATE TABLE users (
        id TEXT PRIMARY KEY,
        email TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL,
        kind TEXT NOT NULL,
        device_id TEXT UNIQUE,
        display_name TEXT NOT NULL DEFAULT '',
        auth_provider TEXT NOT NULL,
        push_time TEXT,
        timezone TEXT,
        tts_voice TEXT,
        tts_speed REAL,
        push_enabled INTEGER,
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE tokens (
        token_hash TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL))",
    "CREATE INDEX tokens_by_user ON tokens(user_id)",
    R"(CREATE TABLE topics (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        keywords TEXT NOT NULL,
        preset_key TEXT,
        description TEXT,
        enabled INTEGER NOT NULL DEFAULT 1,
        position INTEGER NOT NULL,
        created_at TEXT NOT NULL))",
    "CREATE INDEX topics_by_user ON topics(user_id, position)",
    R"(CREATE TABLE articles (
        id TEXT PRIMARY KEY,
        brief_date TEXT NOT NULL,
        position INTEGER NOT NULL,
        story_key TEXT NOT NULL,
        industry TEXT NOT NULL,
        payload TEXT NOT NULL,
        search_text TEXT NOT NULL,
        title_text TEXT NOT NULL))",
    "CREATE INDEX articles_by_date ON articles(brief_date, position)",
    "CREATE TABLE seeded_days (brief_date TEXT PRIMARY KEY)",
    R"(CREATE TABLE read_marks (
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        article_id TEXT NOT NULL REFERENCES articles(id) ON DELETE CASCADE,
        read_at TEXT NOT NULL,
        PRIMARY KEY (user_id, article_id)))",
    R"(CREATE TABLE legacy_migrations (
        device_user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
        migrated_at TEXT NOT NULL))",
};

QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("tidewell-backend-") + QString::number(counter.fetchAndAddRelaxed(1));
}
} // namespace

Database::Database(const QString &filePath)
    : m_connectionName(nextConnectionName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const std::string reason = db.lastError().text().toStdString();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw StorageError("cannot open database " + filePath.toStdString() + ": " + reason);
    }
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    migrate();
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(sql))
        throw StorageError("cannot prepare \"" + sql.simplified().left(80).toStdString()
                           + "\": " + query.lastError().text().toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StorageError("statement failed \"" + sql.simplified().left(80).toStdString()
                           + "\": " + query.lastError().text().toStdString());
    return query;
}

void Database::beginTransaction()
{
    if (!QSqlDatabase::database(m_connectionName, false).transaction())
        throw StorageError("cannot begin a transaction");
}

void Database::commit()
{
    if (!QSqlDatabase::database(m_connectionName, false).commit())
        throw StorageError("cannot commit a transaction");
}

void Database::rollback()
{
    QSqlDatabase::database(m_connectionName, false).rollback();
}

void Database::migrate()
{
    QSqlQuery versionQuery = exec(QStringLiteral("PRAGMA user_version"));
    const int version = versionQuery.next() ? versionQuery.value(0).toInt() : 0;
    if (version >= schemaVersion)
        return;
    beginTransaction();
    try {
        for (const char *statement : schemaV1)
            exec(QString::fromUtf8(statement));
        exec(QStringLiteral("PRAGMA user_version=%1").arg(schemaVersion));
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}
