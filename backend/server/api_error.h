#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>

struct FieldError
{
    QString field;
    QString reason;
};

// A refusal of a request. The router turns it into an error envelope with this HTTP status,
// envelope code, Chinese message and field errors (data.errors).
class ApiError final : public std::exception
{
public:
    ApiError(int status, int code, QString message, QList<FieldError> errors = {});

    static ApiError invalidInput(QList<FieldError> errors);
    static ApiError invalidField(const QString &field, const QString &reason);
    static ApiError notFound(const QString &message);
    static ApiError conflict(const QString &message, QList<FieldError> errors = {});

    int status() const { return m_status; }
    int code() const { return m_code; }
    QString message() const { return m_message; }
    QList<FieldError> errors() const { return m_errors; }

    const char *what() const noexcept override;

private:
    int m_status;
    int m_code;
    QString m_message;
    QList<FieldError> m_errors;
    QByteArray m_what;
};
