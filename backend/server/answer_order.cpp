#include "server/answer_order.h"

#include <QTcpSocket>

AnswerOrder *AnswerOrder::of(QTcpSocket *socket)
{
    if (auto *order = socket->findChild<AnswerOrder *>(QString(), Qt::FindDirectChildrenOnly))
        return order;
    return new AnswerOrder(socket);
}

void AnswerOrder::serve(quint64 place, std::function<void()> send)
{
    m_waiting.emplace(place, std::move(send));
    while (!m_waiting.empty() && m_waiting.begin()->first == m_due) {
        const std::function<void()> next = std::move(m_waiting.begin()->second);
        m_waiting.erase(m_waiting.begin());
        ++m_due;
        next();
    }
}
