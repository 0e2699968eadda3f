#include "core/file_auth_session_store.h"

#include "core/atomic_file_writer.h"
#include "core/data_dir.h"
#include "core/json_file.h"
#include "core/ordered_json.h"
#include "core/secure_wipe.h"
#include "core/tidewell_exception.h"
#include "core/windows_dpapi.h"

#include <QFile>

namespace {

std::optional<QString> protectToken(const QString &token)
{
    std::string plain = token.toStdString();
    const std::optional<std::string> cipher = WindowsDpapi::protect(plain);
    secureWipe(plain);
    if (!cipher)
        return std::nullopt;
    return QString::fromStdString(*cipher);
}

std::optional<QString> unprotectToken(const QString &cipher)
{
    std::optional<std::string> token = WindowsDpapi::unprotect(cipher.toStdString());
    if (!token)
        return std::nullopt;
    const QString text = QString::fromStdString(*token);
    secureWipe(*token);
    return text;
}

// A JSON string, or the empty text for null or missing; nothing for any other type.
std::optional<QString> optionalText(const QJsonObject &json, QLatin1String key)
{
    const QJsonValue value = json.value(key);
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return QString();
    return std::nullopt;
}

std::optional<AuthSession> sessionFromJson(const QJsonObject &json)
{
    QString token;
    const QJsonValue cipher = json.value(QLatin1String("token_cipher"));
    const QJsonValue plainToken = json.value(QLatin1String("token"));
    if (!cipher.isUndefined() && !cipher.isNull()) {
        // A protected token that does not open is no session. A plain one beside it is not
        // what this program writes: only a forged file would offer it as a way around.
        if (cipher.isString() && !cipher.toString().isEmpty())
            token = unprotectToken(cipher.toString()).value_or(QString());
    } else if (plainToken.isString()) {
        // Files written before the token was protected hold it in plain.
        token = plainToken.toString();
    }
    if (token.isEmpty())
        return std::nullopt;

    const std::optional<QString> userId = optionalText(json, QLatin1String("user_id"));
    const std::optional<QString> email = optionalText(json, QLatin1String("email"));
    if (!userId || !email)
        return std::nullopt;
    return AuthSession(token, *userId, *email);
}

} // namespace

FileAuthSessionStore::FileAuthSessionStore(QString directory)
    : m_directory(std::move(directory))
{}

QString FileAuthSessionStore::file() const
{
    return DataDir::filePath(m_directory, QStringLiteral("auth_session.json"));
}

QCoro::Task<std::optional<AuthSession>> FileAuthSessionStore::load()
{
    co_return read();
}

std::optional<AuthSession> FileAuthSessionStore::read() const
{
    const std::optional<QJsonObject> json = JsonFile::readObject(file());
    return json ? sessionFromJson(*json) : std::nullopt;
}

// The body runs to its end before the first suspension, so the reference is used only while the
// caller's argument is alive.
QCoro::Task<void> FileAuthSessionStore::save(const AuthSession &session)
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("version"), 2)
        .insert(QStringLiteral("user_id"), session.userId())
        .insert(QStringLiteral("email"), session.email());
    if (const std::optional<QString> cipher = protectToken(session.token()))
        json.insert(QStringLiteral("token_cipher"), *cipher);
    AtomicFileWriter::write(file(), json.toCompactJson());
    co_return;
}

QCoro::Task<void> FileAuthSessionStore::clear()
{
    // The temporary file of an interrupted save goes first: once the file is gone, readers
    // would take the session from it.
    QStringList paths = AtomicFileWriter::leftTemporaries(file());
    paths.append(file());
    for (const QString &path : std::as_const(paths)) {
        QFile session(path);
        if (session.exists() && !session.remove())
            throw FileSystemException(QStringLiteral("Cannot delete %1: %2").arg(path, session.errorString()));
    }
    co_return;
}
