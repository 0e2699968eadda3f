#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

// Takes a reply's body as it arrives, into one buffer sized from the declared length. Read
// only at the end, a long answer (a brief of thousands of items) would be copied out of the
// reply's many small chunks in one go and hold the window's thread for tens of milliseconds.
// A body past the limit, declared or arriving, aborts the reply at once, before a byte past
// the limit is kept.
class ReplyBodyReader final
{
public:
    ReplyBodyReader(QNetworkReply &reply, qint64 limit);

    // The whole body: what was read so far and whatever the reply still holds.
    QByteArray take();
    // The reply was aborted for a body past the limit.
    bool tooLarge() const { return m_tooLarge; }

private:
    void checkDeclaredLength();
    void readAvailable();
    void refuse();

    QNetworkReply &m_reply;
    qint64 m_limit;
    bool m_reserved = false;
    bool m_tooLarge = false;
    QByteArray m_body;
    QObject m_connections; // ends the connections to the reply with the reader
};
