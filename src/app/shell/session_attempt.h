#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <optional>

// One session start in flight, shared by every caller that asks for a session meanwhile:
// each of them awaits finished() and then reads the same outcome.
class SessionAttempt final : public QObject
{
    Q_OBJECT

public:
    bool isDone() const { return m_done; }

    void finish(std::optional<QString> message)
    {
        m_message = std::move(message);
        complete();
    }
    void fail(std::exception_ptr error)
    {
        m_error = std::move(error);
        complete();
    }

    // The message of a failed start, none on success; rethrows what the start raised.
    std::optional<QString> outcome() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return m_message;
    }

signals:
    void finished();

private:
    void complete()
    {
        m_done = true;
        emit finished();
    }

    bool m_done = false;
    std::optional<QString> m_message;
    std::exception_ptr m_error;
};
