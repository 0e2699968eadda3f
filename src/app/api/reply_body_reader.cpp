#include "api/reply_body_reader.h"

#include <QNetworkReply>

#include <algorithm>
#include <utility>

ReplyBodyReader::ReplyBodyReader(QNetworkReply &reply, qint64 limit) : m_reply(reply), m_limit(limit)
{
    QObject::connect(&reply, &QIODevice::readyRead, &m_connections, [this] { readAvailable(); });
}

QByteArray ReplyBodyReader::take()
{
    readAvailable();
    return std::exchange(m_body, QByteArray());
}

void ReplyBodyReader::readAvailable()
{
    if (!m_reserved) {
        m_reserved = true;
        const qint64 declared = m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > 0 && declared <= m_limit)
            m_body.reserve(qsizetype(declared));
    }
    const qint64 available = m_reply.bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype before = m_body.size();
    m_body.resize(before + qsizetype(available));
    const qint64 read = m_reply.read(m_body.data() + before, available);
    m_body.resize(before + qsizetype(std::max<qint64>(read, 0)));
}
