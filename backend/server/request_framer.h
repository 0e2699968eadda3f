#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Follows the request boundaries in the bytes a client sends on one HTTP/1.1 connection, without
// keeping the bodies: heads up to a limit, bodies by Content-Length or chunked framing. It says
// as soon as a head or a declared body is over its limit, so that the connection can be refused
// before the request is buffered. A head that could be framed more than one way (a folded line,
// both Content-Length and Transfer-Encoding, a coding other than chunked alone) is refused as
// malformed.
class RequestFramer final
{
public:
    enum class Refusal { None, HeadTooLarge, BodyTooLarge, Malformed };

    RequestFramer(qsizetype maxHeadBytes, qsizetype maxBodyBytes);

    // The next bytes of the stream. Once a refusal is given, nothing more is read.
    Refusal feed(QByteArrayView bytes);
    // Requests whose last byte has arrived since the previous call.
    int takeCompleted();
    // Some bytes of a request that is not complete yet have arrived.
    bool inRequest() const;

private:
    enum class State { Head, Body, ChunkSize, ChunkData, Trailer };

    qsizetype readHead(QByteArrayView bytes);
    qsizetype readLine(QByteArrayView bytes, qsizetype limit, bool *complete);
    Refusal startBody(const QByteArray &head);
    Refusal startChunk();
    void finishRequest();

    const qsizetype m_maxHead;
    const qsizetype m_maxBody;
    State m_state = State::Head;
    Refusal m_refusal = Refusal::None;
    QByteArray m_pending; // the head, or a chunk-size or trailer line, so far
    qint64 m_remaining = 0;
    qint64 m_bodySoFar = 0;
    qsizetype m_trailerBytes = 0;
    int m_completed = 0;
};
