#pragma once

#include <QObject>

#include <functional>
#include <map>

class QTcpSocket;

// Keeps the answers on one connection in the order their requests came, as HTTP/1.1 wants of
// pipelined requests: some answers are ready later than others (a password hash on a worker
// thread, an injected delay), and one that is ready early waits for those before it.
class AnswerOrder final : public QObject
{
    Q_OBJECT

public:
    // The order of the socket's answers, made on first use (a child of the socket).
    static AnswerOrder *of(QTcpSocket *socket);

    // A place in line for the request that has just arrived.
    quint64 take() { return m_taken++; }
    // Runs `send` once every earlier place has been served: at once, if they have. A place that
    // is never served (a request left hanging on purpose) holds up every later one.
    void serve(quint64 place, std::function<void()> send);

private:
    explicit AnswerOrder(QObject *parent)
        : QObject(parent)
    {}

    quint64 m_taken = 0;
    quint64 m_due = 0;
    std::map<quint64, std::function<void()>> m_waiting;
};
