#pragma once

#include "core/account_key.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QStringList>

class BackendApi;

// Read marks on their way to the backend, in a queue per account kept in the account's folder
// of the local store. A mark goes out at once behind those still waiting (each new mark sends
// the queue again); one that cannot reach the backend (no network, no token, the backend down
// or failing) stays and goes out when the network is back (flush): each at most once, in the
// order they were made, the same item never twice in the queue. A mark the backend refuses (a
// 4xx answer) is dropped without a word, as is one whose connection closed after it went out
// (it may have arrived). The marks of one account are only ever sent with its own token.
class PendingReadMarks final : public QObject
{
    Q_OBJECT

public:
    explicit PendingReadMarks(BackendApi &api, QObject *parent = nullptr);

    // The account in force is now `account`: its waiting marks are read from the store. Those
    // of the account before stay in that account's folder.
    QCoro::Task<void> useAccount(AccountKey account);
    // Queues an item's read mark and sends the queue, without waiting.
    void mark(const QString &itemId);
    // Sends the waiting marks one at a time, in order; stops at the first that cannot reach
    // the backend. Ends when done; a second call meanwhile does nothing.
    QCoro::Task<void> flush();

    const QStringList &waiting() const { return m_waiting; }

private:
    enum class Outcome { Sent, Dropped, Unreachable };

    QCoro::Task<Outcome> send(QString itemId);
    QCoro::Task<void> sendQuietly(QString itemId);
    void enqueue(const QString &itemId);
    void persist();

    BackendApi &m_api;
    AccountKey m_account;
    bool m_loaded = true;
    bool m_flushWanted = false;
    AccountKey m_flushingFor;
    QStringList m_waiting;
};
