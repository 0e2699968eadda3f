#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>

class ApiError;

// A complete answer: status, content type, body and extra header fields. toHttp() gives the
// bytes of an HTTP/1.1 response.
class ApiResponse final
{
public:
    ApiResponse(int status, QByteArray contentType, QByteArray body);

    // The success envelope {code: 0, message: "ok", data}.
    static ApiResponse envelope(const QJsonValue &data, int status = 200);
    // The error envelope {code, message, data: {errors: [...]}} or data null without field errors.
    static ApiResponse error(const ApiError &error);
    static ApiResponse json(const QJsonValue &document, int status = 200);

    int status() const { return m_status; }
    QByteArray contentType() const { return m_contentType; }
    QByteArray body() const { return m_body; }

    void addHeader(const QByteArray &name, const QByteArray &value);
    // The whole message; without the body (but with its length) for answers to HEAD.
    QByteArray toHttp(bool withBody = true) const;

    static QByteArray reasonPhrase(int status);

private:
    int m_status;
    QByteArray m_contentType;
    QByteArray m_body;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};
