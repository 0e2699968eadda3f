#include "server/request_framer.h"

#include <QList>

#include <cctype>
#include <limits>
#include <optional>
#include <utility>

namespace {
constexpr qsizetype maxChunkLineBytes = 1024;

bool allDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool allHexDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}
} // namespace

RequestFramer::RequestFramer(qsizetype maxHeadBytes, qsizetype maxBodyBytes)
    : m_maxHead(maxHeadBytes)
    , m_maxBody(maxBodyBytes)
{}

RequestFramer::Refusal RequestFramer::feed(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (m_refusal == Refusal::None && at < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(at);
        switch (m_state) {
        case State::Head:
            at += readHead(rest);
            break;
        case State::Body:
        case State::ChunkData: {
            const qsizetype take = qsizetype(qMin<qint64>(m_remaining, rest.size()));
            m_remaining -= take;
            at += take;
            if (m_remaining == 0) {
                if (m_state == State::Body)
                    finishRequest();
                else
                    m_state = State::ChunkSize;
            }
            break;
        }
        case State::ChunkSize: {
            bool complete = false;
            at += readLine(rest, maxChunkLineBytes, &complete);
            if (complete)
                m_refusal = startChunk();
            else if (m_pending.size() > maxChunkLineBytes)
                m_refusal = Refusal::Malformed;
            break;
        }
        case State::Trailer: {
            bool complete = false;
            at += readLine(rest, m_maxHead - m_trailerBytes, &complete);
            if (complete) {
                const bool blank = m_pending.trimmed().isEmpty();
                m_trailerBytes += m_pending.size();
                m_pending.clear();
                if (blank)
                    finishRequest();
            }
            if (m_trailerBytes + m_pending.size() > m_maxHead)
                m_refusal = Refusal::HeadTooLarge;
            break;
        }
        }
    }
    return m_refusal;
}

int RequestFramer::takeCompleted()
{
    return std::exchange(m_completed, 0);
}

bool RequestFramer::inRequest() const
{
    return m_state != State::Head || !m_pending.isEmpty();
}

qsizetype RequestFramer::readHead(QByteArrayView bytes)
{
    qsizetype skipped = 0;
    if (m_pending.isEmpty()) {
        // Blank lines before a request line are allowed (and some clients send them).
        while (skipped < bytes.size() && (bytes[skipped] == '\r' || bytes[skipped] == '\n'))
            ++skipped;
        bytes = bytes.sliced(skipped);
        if (bytes.isEmpty())
            return skipped;
    }
    const qsizetype before = m_pending.size();
    // Never more than one byte past the limit is kept.
    m_pending.append(bytes.first(qMin(bytes.size(), m_maxHead + 1 - before)));
    // The head ends at an empty line; lines may end in CRLF or a bare LF.
    const qsizetype from = qMax<qsizetype>(0, before - 2);
    const qsizetype crlf = m_pending.indexOf("\n\r\n", from);
    const qsizetype lf = m_pending.indexOf("\n\n", from);
    qsizetype end = crlf >= 0 ? crlf + 3 : -1;
    if (lf >= 0 && (end < 0 || lf + 2 < end))
        end = lf + 2;
    if (end < 0 || end > m_maxHead) {
        if (m_pending.size() > m_maxHead)
            m_refusal = Refusal::HeadTooLarge;
        return skipped + (m_pending.size() - before);
    }
    const QByteArray head = m_pending.left(end);
    m_pending.clear();
    m_refusal = startBody(head);
    return skipped + (end - before);
}

qsizetype RequestFramer::readLine(QByteArrayView bytes, qsizetype limit, bool *complete)
{
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype take = newline < 0 ? bytes.size() : newline + 1;
    m_pending.append(bytes.first(qMax<qsizetype>(0, qMin(take, limit + 1 - m_pending.size()))));
    *complete = newline >= 0 && m_pending.size() <= limit;
    return take;
}

RequestFramer::Refusal RequestFramer::startBody(const QByteArray &head)
{
    // Only heads that Qt HttpServer's parser cannot frame otherwise: a disagreement would let
    // bytes the guard takes for a body reach the server as a request it never held to the limits.
    bool chunked = false;
    std::optional<qint64> length;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        // A folded line is more of the header before it to that parser.
        if (line.startsWith(' ') || line.startsWith('\t'))
            return Refusal::Malformed;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            // Chunked alone and once; lists and other codings are read differently by others.
            if (chunked || value.toLower() != "chunked")
                return Refusal::Malformed;
            chunked = true;
        } else if (name == "content-length") {
            if (!allDigits(value))
                return Refusal::Malformed;
            // More digits than a qint64 holds is more than any limit.
            const qint64 declared = value.size() > 18 ? std::numeric_limits<qint64>::max() : value.toLongLong();
            if (length && *length != declared)
                return Refusal::Malformed;
            length = declared;
        }
    }
    if (chunked && length)
        return Refusal::Malformed;
    if (chunked) {
        m_bodySoFar = 0;
        m_state = State::ChunkSize;
        return Refusal::None;
    }
    if (length.value_or(0) > m_maxBody)
        return Refusal::BodyTooLarge;
    m_remaining = length.value_or(0);
    if (m_remaining == 0)
        finishRequest();
    else
        m_state = State::Body;
    return Refusal::None;
}

RequestFramer::Refusal RequestFramer::startChunk()
{
    const QByteArray line = m_pending.trimmed();
    m_pending.clear();
    const qsizetype extension = line.indexOf(';');
    QByteArray sizeText = (extension < 0 ? line : line.left(extension)).trimmed();
    if (!allHexDigits(sizeText))
        return Refusal::Malformed;
    while (sizeText.size() > 1 && sizeText.startsWith('0'))
        sizeText.remove(0, 1);
    if (sizeText.size() > 15) // more than any limit, and more than a qint64 may hold
        return Refusal::BodyTooLarge;
    const qint64 size = sizeText.toLongLong(nullptr, 16);
    if (size > m_maxBody - m_bodySoFar)
        return Refusal::BodyTooLarge;
    if (size == 0) {
        m_trailerBytes = 0;
        m_state = State::Trailer;
        return Refusal::None;
    }
    m_bodySoFar += size;
    m_remaining = size + 2; // the data and its CRLF
    m_state = State::ChunkData;
    return Refusal::None;
}

void RequestFramer::finishRequest()
{
    ++m_completed;
    m_pending.clear();
    m_state = State::Head;
}
