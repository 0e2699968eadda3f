#include "api/reply_body_reader.h"

#include <QNetworkReply>

#include <algorithm>
#include <utility>

ReplyBodyReader::ReplyBodyReader(QNetworkReply &reply, qint64 limit)
    : m_reply(reply)
    , m_limit(limit)
{
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &m_connections, [this] { checkDeclaredLength(); });
    QObject::connect(&reply, &QIODevice::readyRead, &m_connections, [this] { readAvailable(); });
}

QByteArray ReplyBodyReader::take()
{
    readAvailable();
    return std::exchange(m_body, QByteArray());
}

void ReplyBodyReader::checkDeclaredLength()
{
    if (m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_limit)
        refuse();
}

void ReplyBodyReader::readAvailable()
{
    if (m_tooLarge)
        return;
    if (!m_reserved) {
        m_reserved = true;
        const qint64 declared = m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > m_limit) {
            refuse();
            return;
        }
        if (declared > 0)
            m_body.reserve(qsizetype(declared));
    }
    const qint64 available = m_reply.bytesAvailable();
    if (available <= 0)
        return;
    if (m_body.size() + available > m_limit) {
        refuse();
        return;
    }
    const qsizetype before = m_body.size();
    m_body.resize(before + qsizetype(available));
    const qint64 read = m_reply.read(m_body.data() + before, available);
    m_body.resize(before + qsizetype(std::max<qint64>(read, 0)));
}

void ReplyBodyReader::refuse()
{
    if (m_tooLarge)
        return;
    m_tooLarge = true;
    m_body.clear();
    m_body.squeeze();
    // From the event loop: whoever awaits the reply may destroy the reader once it has finished.
    QMetaObject::invokeMethod(&m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
