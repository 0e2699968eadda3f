#include "server/api_error.h"

#include "messages.h"
#include "server/error_codes.h"

ApiError::ApiError(int status, int code, QString message, QList<FieldError> errors)
    : m_status(status)
    , m_code(code)
    , m_message(std::move(message))
    , m_errors(std::move(errors))
    , m_what(QByteArray::number(status) + ' ' + m_message.toUtf8())
{}

ApiError ApiError::invalidInput(QList<FieldError> errors)
{
    return ApiError(400, ErrorCode::invalidInput, Messages::invalidInput, std::move(errors));
}

ApiError ApiError::invalidField(const QString &field, const QString &reason)
{
    return invalidInput({FieldError{field, reason}});
}

ApiError ApiError::notFound(const QString &message)
{
    return ApiError(404, ErrorCode::notFound, message);
}

ApiError ApiError::conflict(const QString &message, QList<FieldError> errors)
{
    return ApiError(409, ErrorCode::conflict, message, std::move(errors));
}

const char *ApiError::what() const noexcept
{
    return m_what.constData();
}
