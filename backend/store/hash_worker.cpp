#include "store/hash_worker.h"

#include <QtConcurrent/QtConcurrentRun>

HashWorker::HashWorker(PasswordHasher hasher, std::function<void()> beforeEachJob, QObject *parent)
    : QObject(parent)
    , m_hasher(hasher)
    , m_beforeEachJob(std::move(beforeEachJob))
{}

HashWorker::~HashWorker()
{
    // Before this object goes: a job that ends now still hands its result to a living context
    // (whose queued continuations then go with it, unrun).
    m_pool.waitForDone();
}

QFuture<QString> HashWorker::hash(const QString &password)
{
    return backHere(QtConcurrent::run(&m_pool, [this, password] {
        starting();
        return m_hasher.hash(password);
    }));
}

QFuture<bool> HashWorker::verify(const QString &hash, const QString &password)
{
    return backHere(QtConcurrent::run(&m_pool, [this, hash, password] {
        starting();
        return m_hasher.verify(hash, password);
    }));
}

template<typename T>
QFuture<T> HashWorker::backHere(QFuture<T> work)
{
    return work.then(this, [](const T &result) { return result; });
}

void HashWorker::starting() const
{
    if (m_beforeEachJob)
        m_beforeEachJob();
}
