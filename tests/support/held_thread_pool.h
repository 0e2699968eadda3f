#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <utility>

// Takes every thread of Qt's global pool and holds it until release() (or until it goes), so
// that work handed to the pool meanwhile waits in its queue: a test can then end what waits
// for that work while it has certainly not run yet.
class HeldThreadPool final
{
public:
    HeldThreadPool()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i)
            QThreadPool::globalInstance()->start([this] {
                m_holding.release();
                m_released.acquire();
            });
        m_holding.acquire(m_threads);
    }
    ~HeldThreadPool()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
    }
    HeldThreadPool(const HeldThreadPool &) = delete;
    HeldThreadPool &operator=(const HeldThreadPool &) = delete;

    void release()
    {
        if (const int held = std::exchange(m_threads, 0); held > 0)
            m_released.release(held);
    }

private:
    int m_threads;
    QSemaphore m_holding;
    QSemaphore m_released;
};
