#include "shell/root_state.h"

#include "api/api_exception.h"
#include "api/network_exception.h"
#include "api/transport_exception.h"
#include "core/detached_task.h"
#include "core/signal_or_destroyed.h"
#include "models/brief_day.h"
#include "shell/root_texts.h"
#include "shell/session_attempt.h"

#include <QPointer>

namespace {

// Counts a load while it runs, whichever way it ends.
class LoadInFlight final
{
public:
    LoadInFlight(QObject *owner, int &count)
        : m_owner(owner)
        , m_count(count)
    {
        ++m_count;
    }
    ~LoadInFlight()
    {
        if (m_owner)
            --m_count;
    }

private:
    QPointer<QObject> m_owner;
    int &m_count;
};

} // namespace

RootState::RootState(Options options, QObject *parent)
    : QObject(parent)
    , m_client(options.apiBaseUrl, options.timeout, options.extraCaCertificates)
    , m_api(m_client, options.accounts, options.dataDirectory, options.clock)
    , m_clock(options.clock)
    , m_readMarks(m_api)
    , m_retry(options.retrySchedule, options.watchReachability)
{
    m_client.setOnUnauthorized([this] { return handleUnauthorized(); });
    // A page opened while the session is still being started (the stored brief is on screen at
    // once) waits for that start instead of being refused for want of a token.
    m_client.setSessionProvider([this] { return joinSessionAttempt(); });
    // Automatic tries never overlap a load in flight: that load's outcome decides what follows.
    connect(&m_retry, &BriefRetry::due, this, [this] {
        if (m_loadsInFlight == 0 && !isClosing())
            load();
    });
}

RootState::~RootState()
{
    close();
}

void RootState::start()
{
    ensureSession(); // starts the shared session attempt; load() joins it
    load();
}

void RootState::close()
{
    // Requests still running are aborted: their callers end before dispose() returns, seeing
    // that the run is closing.
    m_closing = true;
    m_client.setOnUnauthorized(nullptr);
    m_client.setSessionProvider(nullptr);
    m_client.dispose();
}

void RootState::publish(std::optional<DailyBrief> brief, BriefLoadState state, QString error,
                        std::optional<StoredCopy> stored)
{
    m_brief = std::move(brief);
    m_loadState = state;
    m_error = std::move(error);
    m_stored = std::move(stored);
    emit stateChanged();
}

void RootState::showStored(const StoredBriefAtStart::Outcome &atStart)
{
    if (atStart.today && !m_brief)
        showStoredEntry(atStart.account, *atStart.today);
}

void RootState::showStoredEntry(const AccountKey &account, const StoredBrief &entry)
{
    // The backend's day may run ahead of this computer's clock, never behind the stored day.
    const std::optional<QDate> day = BriefDay::parse(entry.brief.briefDate());
    const bool currentDay = day && *day >= m_clock().date();
    m_storedAccount = account;
    publish(entry.brief, m_loadState, m_error, StoredCopy{entry.fetchedAt, currentDay});
}

QCoro::Task<std::optional<QString>> RootState::ensureSession()
{
    // Held here too: a start that finishes at once clears m_sessionAttempt before we wait.
    std::shared_ptr<SessionAttempt> attempt = m_sessionAttempt;
    // A running attempt is joined even when the client already holds a token: restoring a
    // stored session sets its token before the backend has confirmed it, and a load that went
    // ahead with it would race the check (a rejected token would then either fail the load
    // for good or start a second device sign-in).
    if (!attempt) {
        if (m_client.hasToken())
            co_return std::nullopt;
        attempt = std::make_shared<SessionAttempt>();
        m_sessionAttempt = attempt;
        runSessionAttempt(attempt);
    }
    // The attempt is held here, so it finishes (at the latest when the root closes the client).
    if (!attempt->isDone())
        co_await SignalOrDestroyed(attempt.get(), &SessionAttempt::finished);
    co_return attempt->outcome();
}

QCoro::Task<void> RootState::joinSessionAttempt()
{
    // Only one that is running: starting one is the brief load's and the account changes' job.
    const std::shared_ptr<SessionAttempt> attempt = m_sessionAttempt;
    if (attempt && !attempt->isDone())
        co_await SignalOrDestroyed(attempt.get(), &SessionAttempt::finished);
}

QCoro::Task<void> RootState::runSessionAttempt(std::shared_ptr<SessionAttempt> attempt)
{
    QPointer<RootState> self(this);
    std::optional<QString> message;
    std::exception_ptr error;
    try {
        message = co_await startSession();
    } catch (...) {
        error = std::current_exception(); // reaches whoever waits, never reported as unhandled
    }
    if (self && self->m_sessionAttempt == attempt)
        self->m_sessionAttempt.reset();
    if (error)
        attempt->fail(error);
    else
        attempt->finish(message);
}

QCoro::Task<std::optional<QString>> RootState::startSession()
{
    QPointer<RootState> self(this);
    const bool restored = co_await m_api.restoreSession();
    if (restored)
        co_return std::nullopt;
    if (!self || self->isClosing())
        throw TransportException(QStringLiteral("the program is closing"));
    const std::optional<QString> message = co_await m_api.ensureSession();
    co_return message;
}

QCoro::Task<void> RootState::load()
{
    QPointer<RootState> self(this);
    const LoadInFlight inFlight(this, m_loadsInFlight);
    const int loadNumber = ++m_loadSeq;
    publish(m_brief, BriefLoadState::Loading, QString(), m_stored);

    std::optional<QString> failure;
    try {
        const std::optional<QString> sessionMessage = co_await ensureSession();
        if (!self || self->isClosing())
            co_return;
        // Known by now even when the backend was not reached (the device account's identity is
        // local): read marks made meanwhile wait for that account.
        const AccountKey account = m_api.accountKey();
        detached(m_readMarks.useAccount(account));
        if (sessionMessage)
            throw ApiException(*sessionMessage, 0, 401);
        // The store of one account is never shown under another (a stored session the backend
        // turned down at the start, for one).
        if (m_stored && !account.isEmpty() && account != m_storedAccount)
            publish(std::nullopt, BriefLoadState::Loading, QString());

        QCoro::Task<DailyBrief> fetching = m_api.fetchBrief();
        // Nothing on screen (a first start, a new account): the account's last answer, if the
        // store has one, while the request is under way.
        if (!m_brief && !account.isEmpty()) {
            QCoro::Task<std::optional<StoredBrief>> reading = m_api.offline().today(account);
            const std::optional<StoredBrief> stored = co_await std::move(reading);
            if (self && !self->isClosing() && loadNumber == m_loadSeq && !m_brief && stored
                && m_api.accountKey() == account)
                showStoredEntry(account, *stored);
        }
        DailyBrief brief = co_await std::move(fetching);
        if (!self || self->isClosing() || loadNumber != m_loadSeq)
            co_return;
        publish(brief, BriefLoadState::Ready, QString());
        if (account == m_api.accountKey())
            m_api.offline().keep(account, std::move(brief), true);
        m_retry.loadSucceeded();
        detached(m_readMarks.flush());
    } catch (const ApiException &error) {
        failure = error.message();
    } catch (const NetworkException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = RootTexts::unknownErrorPrefix + errorTextForm(error);
    }
    if (failure && self)
        self->fail(loadNumber, *failure);
}

void RootState::fail(int loadNumber, const QString &message)
{
    if (isClosing() || loadNumber != m_loadSeq)
        return; // an older load: dropped silently
    publish(m_brief, BriefLoadState::Failed, message, m_stored);
    m_retry.loadFailed();
}

QCoro::Task<void> RootState::handleUnauthorized()
{
    if (m_reauthenticating || isClosing())
        co_return;
    QPointer<RootState> self(this);
    m_reauthenticating = true;
    try {
        co_await m_api.handleUnauthorized();
        if (!self)
            co_return;
        if (self->isClosing()) {
            m_reauthenticating = false;
            co_return;
        }
        m_sessionAttempt.reset();
        co_await onAccountChanged();
    } catch (...) {
        if (self)
            self->m_reauthenticating = false;
        throw;
    }
    if (self)
        self->m_reauthenticating = false;
}

QCoro::Task<void> RootState::onAccountChanged()
{
    if (isClosing())
        co_return;
    publish(std::nullopt, BriefLoadState::Idle, QString());
    m_sessionAttempt.reset();
    co_await load();
}

void RootState::markRead(const QString &itemId)
{
    m_readMarks.mark(itemId);
}
