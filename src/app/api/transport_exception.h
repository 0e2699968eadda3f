#pragma once

#include "core/tidewell_exception.h"

// A failure of the HTTP exchange that is not put into words for people: a broken or slow
// body, malformed UTF-8, TLS and protocol failures, an aborted request.
class TransportException : public TidewellException
{
public:
    explicit TransportException(QString description)
        : m_description(std::move(description))
    {}

    QString toString() const override { return QStringLiteral("TransportException: ") + m_description; }

private:
    QString m_description;
};
