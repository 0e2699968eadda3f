#include "api/pending_read_marks.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/backend_api.h"
#include "api/network_exception.h"
#include "api/unknown_outcome_exception.h"
#include "core/detached_task.h"

#include <QPointer>

PendingReadMarks::PendingReadMarks(BackendApi &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{}

QCoro::Task<void> PendingReadMarks::useAccount(AccountKey account)
{
    if (account == m_account)
        co_return;
    QPointer<PendingReadMarks> self(this);
    m_account = account;
    m_waiting.clear();
    m_loaded = account.isEmpty();
    if (m_loaded)
        co_return;
    QCoro::Task<QStringList> reading = m_api.offline().readMarks(account);
    QStringList stored = co_await std::move(reading);
    if (!self || m_account != account)
        co_return;
    // Marks that could not be sent while the file was read go after the stored ones.
    const bool madeMeanwhile = !m_waiting.isEmpty();
    for (const QString &itemId : std::as_const(m_waiting)) {
        if (!stored.contains(itemId))
            stored.append(itemId);
    }
    m_waiting = stored;
    m_loaded = true;
    if (madeMeanwhile)
        persist();
    if (m_flushWanted) {
        m_flushWanted = false;
        co_await flush();
    }
}

void PendingReadMarks::mark(const QString &itemId)
{
    const AccountKey account = m_api.accountKey();
    if (account != m_account)
        detached(useAccount(account)); // the account in force changed since the last load
    if (account.isEmpty()) {
        detached(sendQuietly(itemId)); // no account to keep it for: sent once, as it always was
        return;
    }
    // Behind the marks still waiting, so that they go out in the order they were made; the
    // queue goes out now, this mark with it (or once no token is missing any more).
    enqueue(itemId);
    detached(flush());
}

QCoro::Task<void> PendingReadMarks::sendQuietly(QString itemId)
{
    co_await send(itemId);
}

QCoro::Task<PendingReadMarks::Outcome> PendingReadMarks::send(QString itemId)
{
    try {
        co_await m_api.setRead(itemId);
    } catch (const UnknownOutcomeException &) {
        co_return Outcome::Dropped; // it may have arrived: sent at most once
    } catch (const NetworkException &) {
        co_return Outcome::Unreachable;
    } catch (const ApiException &error) {
        co_return error.status() >= 400 && error.status() < 500 ? Outcome::Dropped : Outcome::Unreachable;
    } catch (...) {
        co_return Outcome::Unreachable; // the exchange broke (or the program is closing): later
    }
    co_return Outcome::Sent;
}

QCoro::Task<void> PendingReadMarks::flush()
{
    if (!m_loaded) {
        m_flushWanted = true;
        co_return;
    }
    const AccountKey account = m_account;
    if (account.isEmpty() || m_flushingFor == account)
        co_return;
    QPointer<PendingReadMarks> self(this);
    m_flushingFor = account;
    while (!m_waiting.isEmpty() && m_account == account && m_api.accountKey() == account && m_api.client().hasToken()) {
        const QString itemId = m_waiting.first();
        const Outcome outcome = co_await send(itemId);
        if (!self)
            co_return;
        if (outcome == Outcome::Unreachable)
            break;
        if (m_account == account && !m_waiting.isEmpty() && m_waiting.first() == itemId) {
            m_waiting.removeFirst();
            persist();
        }
    }
    if (m_flushingFor == account)
        m_flushingFor = AccountKey();
}

void PendingReadMarks::enqueue(const QString &itemId)
{
    if (m_waiting.contains(itemId))
        return;
    m_waiting.append(itemId);
    persist();
}

void PendingReadMarks::persist()
{
    // Never into the folder of an account that is no longer in force (it may have signed out).
    if (m_loaded && !m_account.isEmpty() && m_account == m_api.accountKey())
        m_api.offline().keepReadMarks(m_account, m_waiting);
}
