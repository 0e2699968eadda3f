#include "api/exchange_outcome.h"

#include "api/socket_errors.h"

ExchangeOutcome classifyExchange(const ExchangeFacts &facts)
{
    using Phase = RequestPhaseTimer::Phase;
    if (facts.tooLarge)
        return ExchangeOutcome::TooLarge;
    if (facts.timedOutIn) {
        switch (*facts.timedOutIn) {
        case Phase::Open:
            return ExchangeOutcome::OpenTimedOut;
        case Phase::Head:
            return ExchangeOutcome::HeadTimedOut;
        case Phase::Body:
            return ExchangeOutcome::BodyTimedOut;
        }
    }
    if (facts.error == QNetworkReply::NoError)
        return ExchangeOutcome::Answered;

    const bool headReceived = facts.phase == Phase::Body;
    // Qt wanted to send the body again after the connection closed before any answer; it could
    // not be rewound. (After a head, a redirect asked for it: the backend did not act.)
    if (facts.error == QNetworkReply::ContentReSendError)
        return facts.oneShot && !headReceived ? ExchangeOutcome::OutcomeUnknown : ExchangeOutcome::TransportFailed;
    if (!headReceived && isSocketLevel(facts.error)) {
        if (facts.phase == Phase::Open)
            return ExchangeOutcome::Unreachable;
        return facts.oneShot ? ExchangeOutcome::OutcomeUnknown : ExchangeOutcome::Interrupted;
    }
    // An HTTP error status with its head is an answer like any other; the envelope says more.
    if (headReceived && !isSocketLevel(facts.error) && facts.error != QNetworkReply::OperationCanceledError)
        return ExchangeOutcome::Answered;
    return ExchangeOutcome::TransportFailed;
}
