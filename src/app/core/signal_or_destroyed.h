#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>

// Awaits one emission of `signal` of `sender`, or the end of `sender`, whichever comes first:
// `co_await SignalOrDestroyed(dialog, &QDialog::finished)` gives true when the signal came and
// false when the sender was destroyed first (or was gone already). QCoro's signal awaiter
// would never resume for a sender that is destroyed, leaving the coroutine suspended forever.
template<typename Sender, typename Signal>
class SignalOrDestroyed final
{
public:
    SignalOrDestroyed(Sender *sender, Signal signal)
        : m_sender(sender)
        , m_signal(signal)
    {}

    bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        // Both connections are cut before resuming, so the coroutine resumes exactly once.
        auto resume = [this, handle](bool fired) {
            QObject::disconnect(m_firedConnection);
            QObject::disconnect(m_destroyedConnection);
            m_fired = fired;
            handle.resume();
        };
        m_firedConnection = QObject::connect(m_sender.data(), m_signal, m_sender.data(), [resume] { resume(true); });
        m_destroyedConnection = QObject::connect(m_sender.data(), &QObject::destroyed, [resume] { resume(false); });
    }

    bool await_resume() const noexcept { return m_fired; }

private:
    QPointer<Sender> m_sender;
    Signal m_signal;
    bool m_fired = false;
    QMetaObject::Connection m_firedConnection;
    QMetaObject::Connection m_destroyedConnection;
};
