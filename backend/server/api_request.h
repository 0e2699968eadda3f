#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One HTTP request as the handlers see it: decoded path and query, lower-case header names,
// the raw body and the peer. A copy, so that a delayed answer can still use it.
struct ApiRequest
{
    QString method;
    QString path; // percent-encoded, as it came
    QHash<QString, QString> query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    QHostAddress peer;
    QStringList pathArgs; // filled by the router from {placeholders}

    // Parses the raw (percent-encoded) query: '+' is a space, later duplicates win.
    static QHash<QString, QString> parseQuery(const QByteArray &encodedQuery);

    std::optional<QString> queryValue(const QString &name) const;
    QByteArray header(const QByteArray &lowerCaseName) const;
    // The token of an "Authorization: Bearer ..." header, if there is one.
    std::optional<QString> bearerToken() const;
    // The body as a JSON object; an empty body reads as {}. Anything else is refused with 400.
    QJsonObject jsonObject() const;
    bool fromLoopback() const;
};
