#pragma once

#include "core/tidewell_exception.h"

// The backend could not be reached or did not answer in time. The message is ready to be shown.
class NetworkException : public TidewellException
{
public:
    explicit NetworkException(QString message)
        : m_message(std::move(message))
    {}

    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("NetworkException: ") + m_message; }

private:
    QString m_message;
};
