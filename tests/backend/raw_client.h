#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

// A client that writes bytes by hand and keeps everything it receives.
class RawClient final
{
public:
    explicit RawClient(const QString &origin)
    {
        const QUrl url(origin);
        QObject::connect(&m_socket, &QIODevice::readyRead, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(url.host(), quint16(url.port()));
        if (!m_socket.waitForConnected(10000))
            qFatal("cannot connect to the service");
    }

    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Waits until the service closes the connection; false if it stays open for 10 s.
    bool waitForClose()
    {
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            return true;
        QSignalSpy closed(&m_socket, &QAbstractSocket::disconnected);
        return closed.wait(10000);
    }
    // Waits until this many answers (status lines) have arrived.
    bool waitForAnswers(int count)
    {
        return QTest::qWaitFor([&] { return answers().size() >= count; }, 10000);
    }
    QList<int> answers() const
    {
        QList<int> statuses;
        for (qsizetype at = m_received.indexOf("HTTP/1.1 "); at >= 0; at = m_received.indexOf("HTTP/1.1 ", at + 1))
            statuses.append(m_received.mid(at + 9, 3).toInt());
        return statuses;
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QByteArray received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// A POST of a JSON body, with a bearer token when given.
inline QByteArray post(const QString &path, const QJsonObject &body, const QString &token = {})
{
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QByteArray head = "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n";
    if (!token.isEmpty())
        head += "Authorization: Bearer " + token.toUtf8() + "\r\n";
    return head + "Content-Length: " + QByteArray::number(json.size()) + "\r\n\r\n" + json;
}
