#include "server/api_response.h"

#include "messages.h"
#include "server/api_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QByteArray jsonType = QByteArrayLiteral("application/json; charset=utf-8");

QByteArray compact(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}
} // namespace

ApiResponse::ApiResponse(int status, QByteArray contentType, QByteArray body)
    : m_status(status)
    , m_contentType(std::move(contentType))
    , m_body(std::move(body))
{}

ApiResponse ApiResponse::envelope(const QJsonValue &data, int status)
{
    QJsonObject envelope{
        {QStringLiteral("code"), 0}, {QStringLiteral("message"), Messages::ok}, {QStringLiteral("data"), data}};
    return ApiResponse(status, jsonType, compact(envelope));
}

ApiResponse ApiResponse::error(const ApiError &error)
{
    QJsonValue data = QJsonValue::Null;
    if (!error.errors().isEmpty()) {
        QJsonArray errors;
        for (const FieldError &fieldError : error.errors())
            errors.append(QJsonObject{{QStringLiteral("field"), fieldError.field},
                                      {QStringLiteral("reason"), fieldError.reason}});
        data = QJsonObject{{QStringLiteral("errors"), errors}};
    }
    QJsonObject envelope{{QStringLiteral("code"), error.code()},
                         {QStringLiteral("message"), error.message()},
                         {QStringLiteral("data"), data}};
    ApiResponse response(error.status(), jsonType, compact(envelope));
    if (error.status() == 401)
        response.addHeader("WWW-Authenticate", "Bearer");
    return response;
}

ApiResponse ApiResponse::json(const QJsonValue &document, int status)
{
    return ApiResponse(status, jsonType, compact(document));
}

void ApiResponse::addHeader(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({name, value});
}

QByteArray ApiResponse::toHttp(bool withBody) const
{
    QByteArray out;
    out.reserve(m_body.size() + 256);
    out += "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reasonPhrase(m_status) + "\r\n";
    if (!m_contentType.isEmpty())
        out += "Content-Type: " + m_contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    for (const auto &[name, value] : m_headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    if (withBody)
        out += m_body;
    return out;
}

QByteArray ApiResponse::reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}
