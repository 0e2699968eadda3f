#pragma once

#include "store/password_hasher.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// Runs Argon2id hashing and checking on worker threads, so that the event loop goes on serving
// other connections while one takes its tenth of a second and 64 MiB. The futures it gives
// finish back on the thread that made it, where the database lives; continuations attached to
// them without a context run there too. Destroying it waits for the jobs under way.
class HashWorker final : public QObject
{
    Q_OBJECT

public:
    // beforeEachJob, if given, runs on the worker thread at the start of every job (tests hold
    // a job there to see what the service does meanwhile).
    explicit HashWorker(PasswordHasher hasher, std::function<void()> beforeEachJob = {}, QObject *parent = nullptr);
    ~HashWorker() override;

    QFuture<QString> hash(const QString &password);
    QFuture<bool> verify(const QString &hash, const QString &password);
    // A look at the hash's limits, no hashing: answered at once.
    bool needsRehash(const QString &hash) const { return m_hasher.needsRehash(hash); }

private:
    template<typename T>
    QFuture<T> backHere(QFuture<T> work);
    void starting() const;

    const PasswordHasher m_hasher;
    const std::function<void()> m_beforeEachJob;
    QThreadPool m_pool;
};
