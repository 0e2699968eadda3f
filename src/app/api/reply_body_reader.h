#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

// Takes a reply's body as it arrives, into one buffer sized from the declared length. Read
// only at the end, a long answer (a brief of thousands of items) would be copied out of the
// reply's many small chunks in one go and hold the window's thread for tens of milliseconds.
class ReplyBodyReader final
{
public:
    // A declared length above the limit reserves nothing: such a reply is aborted anyway.
    ReplyBodyReader(QNetworkReply &reply, qint64 limit);

    // The whole body: what was read so far and whatever the reply still holds.
    QByteArray take();

private:
    void readAvailable();

    QNetworkReply &m_reply;
    qint64 m_limit;
    bool m_reserved = false;
    QByteArray m_body;
    QObject m_connections; // ends the connection to the reply with the reader
};
