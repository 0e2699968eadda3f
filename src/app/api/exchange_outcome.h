#pragma once

#include "api/request_phase_timer.h"

#include <QNetworkReply>

#include <optional>

// How one HTTP exchange ended, as far as the program cares before it reads the answer.
enum class ExchangeOutcome {
    Answered, // a response head arrived and the body was read: decode it
    TooLarge, // the body was past the size limit
    OpenTimedOut, // no connection (or no TLS session) within the limit
    HeadTimedOut, // sent, but no answer head within the limit
    BodyTimedOut, // the body stalled
    Unreachable, // the connection could not be made
    Interrupted, // the connection closed before the answer: safe to try again
    OutcomeUnknown, // the connection closed after a request that must not be sent twice went out
    TransportFailed, // TLS, protocol, cancellation or a failure after the head
};

// What a finished reply says about its exchange.
struct ExchangeFacts
{
    RequestPhaseTimer::Phase phase = RequestPhaseTimer::Phase::Open; // where it stood when it ended
    std::optional<RequestPhaseTimer::Phase> timedOutIn;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool tooLarge = false;
    bool oneShot = false; // the body may reach the backend only once
};

// Pure: the outcome of an exchange from its facts.
ExchangeOutcome classifyExchange(const ExchangeFacts &facts);
