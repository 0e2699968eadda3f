#pragma once

#include "api/network_exception.h"

// The connection closed after a request that must not be sent twice had gone out, before any
// answer: the backend may or may not have acted on it. Callers that can find out (reload a
// list, try the new credentials) do so; the others show the message.
class UnknownOutcomeException final : public NetworkException
{
public:
    UnknownOutcomeException()
        : NetworkException(QStringLiteral("连接在请求发出后中断，无法确认是否已生效"))
    {}
};
