#include "server/api_request.h"

#include "messages.h"
#include "server/api_error.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

QHash<QString, QString> ApiRequest::parseQuery(const QByteArray &encodedQuery)
{
    QHash<QString, QString> result;
    for (const QByteArray &pair : encodedQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        result.insert(QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value));
    }
    return result;
}

std::optional<QString> ApiRequest::queryValue(const QString &name) const
{
    const auto it = query.constFind(name);
    if (it == query.constEnd())
        return std::nullopt;
    return *it;
}

QByteArray ApiRequest::header(const QByteArray &lowerCaseName) const
{
    return headers.value(lowerCaseName);
}

std::optional<QString> ApiRequest::bearerToken() const
{
    const QByteArray value = header("authorization").trimmed();
    static const QByteArray scheme = "bearer ";
    if (value.size() <= scheme.size() || !value.left(scheme.size()).toLower().startsWith(scheme))
        return std::nullopt;
    const QByteArray token = value.mid(scheme.size()).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(token);
}

QJsonObject ApiRequest::jsonObject() const
{
    if (body.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ApiError::invalidField(QStringLiteral("body"), Messages::notJsonObject);
    return document.object();
}

bool ApiRequest::fromLoopback() const
{
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4).isLoopback();
    return peer.isLoopback();
}
