#pragma once

#include "core/tidewell_exception.h"

// Why an update check failed, as one complete sentence to show unchanged.
class UpdateCheckException final : public TidewellException
{
public:
    explicit UpdateCheckException(QString message)
        : m_message(std::move(message))
    {}

    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("UpdateCheckException: ") + m_message; }

private:
    QString m_message;
};
