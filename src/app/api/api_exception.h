#pragma once

#include "core/tidewell_exception.h"

// The backend answered, but not with success; or a request that needs a token was made
// without one. The message is ready to be shown.
class ApiException : public TidewellException
{
public:
    ApiException(QString message, int code, int status)
        : m_message(std::move(message))
        , m_code(code)
        , m_status(status)
    {}

    QString message() const { return m_message; }
    int code() const { return m_code; }
    int status() const { return m_status; }
    QString toString() const override;

private:
    QString m_message;
    int m_code;
    int m_status;
};
