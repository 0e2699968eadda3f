// How a finished reply is read before its body: one table over every case the client meets.
#include "api/exchange_outcome.h"

#include <QtTest>

using Phase = RequestPhaseTimer::Phase;
using Error = QNetworkReply::NetworkError;

Q_DECLARE_METATYPE(ExchangeFacts)
Q_DECLARE_METATYPE(ExchangeOutcome)

namespace {

ExchangeFacts facts(Phase phase, Error error, bool oneShot = false)
{
    ExchangeFacts made;
    made.phase = phase;
    made.error = error;
    made.oneShot = oneShot;
    return made;
}

ExchangeFacts timedOut(Phase phase)
{
    ExchangeFacts made = facts(phase, Error::OperationCanceledError);
    made.timedOutIn = phase;
    return made;
}

} // namespace

class ExchangeOutcomeTest : public QObject
{
    Q_OBJECT

private slots:
    void classifiesEveryEnding_data()
    {
        QTest::addColumn<ExchangeFacts>("given");
        QTest::addColumn<ExchangeOutcome>("expected");

        QTest::newRow("answered") << facts(Phase::Body, Error::NoError) << ExchangeOutcome::Answered;
        QTest::newRow("HTTP error with its head")
            << facts(Phase::Body, Error::ContentNotFoundError) << ExchangeOutcome::Answered;
        ExchangeFacts large = facts(Phase::Body, Error::OperationCanceledError);
        large.tooLarge = true;
        QTest::newRow("body past the limit") << large << ExchangeOutcome::TooLarge;
        QTest::newRow("no connection in time") << timedOut(Phase::Open) << ExchangeOutcome::OpenTimedOut;
        QTest::newRow("no head in time") << timedOut(Phase::Head) << ExchangeOutcome::HeadTimedOut;
        QTest::newRow("body stalled") << timedOut(Phase::Body) << ExchangeOutcome::BodyTimedOut;
        QTest::newRow("refused") << facts(Phase::Open, Error::ConnectionRefusedError) << ExchangeOutcome::Unreachable;
        QTest::newRow("no such host") << facts(Phase::Open, Error::HostNotFoundError) << ExchangeOutcome::Unreachable;
        QTest::newRow("closed before the head")
            << facts(Phase::Head, Error::RemoteHostClosedError) << ExchangeOutcome::Interrupted;
        QTest::newRow("closed before the head, sent once")
            << facts(Phase::Head, Error::RemoteHostClosedError, true) << ExchangeOutcome::OutcomeUnknown;
        QTest::newRow("Qt could not send the body again")
            << facts(Phase::Head, Error::ContentReSendError, true) << ExchangeOutcome::OutcomeUnknown;
        QTest::newRow("a redirect asked for the body again")
            << facts(Phase::Body, Error::ContentReSendError, true) << ExchangeOutcome::TransportFailed;
        QTest::newRow("closed while connecting, sent once")
            << facts(Phase::Open, Error::RemoteHostClosedError, true) << ExchangeOutcome::Unreachable;
        QTest::newRow("closed mid-body") << facts(Phase::Body, Error::RemoteHostClosedError)
                                         << ExchangeOutcome::TransportFailed;
        QTest::newRow("TLS refused") << facts(Phase::Open, Error::SslHandshakeFailedError)
                                     << ExchangeOutcome::TransportFailed;
        QTest::newRow("aborted") << facts(Phase::Head, Error::OperationCanceledError)
                                 << ExchangeOutcome::TransportFailed;
        QTest::newRow("aborted after the head")
            << facts(Phase::Body, Error::OperationCanceledError) << ExchangeOutcome::TransportFailed;
    }

    void classifiesEveryEnding()
    {
        QFETCH(ExchangeFacts, given);
        QFETCH(ExchangeOutcome, expected);
        QCOMPARE(classifyExchange(given), expected);
    }
};

QTEST_GUILESS_MAIN(ExchangeOutcomeTest)
#include "tst_exchange_outcome.moc"
