#include "core/packed_texts.h"

#include <algorithm>
#include <cstring>

PackedTexts::PackedTexts(const char *bytes, qsizetype unitCount)
    : m_units(std::max<qsizetype>(unitCount, 0))
{
    if (m_units == 0)
        return;
    // The block's own terminating zero stands for the last text's: one unit shorter.
    m_block = QString(unitCount - 1, Qt::Uninitialized);
    std::memcpy(m_block.data(), bytes, std::size_t(unitCount - 1) * sizeof(char16_t));
    char16_t last;
    std::memcpy(&last, bytes + (unitCount - 1) * qsizetype(sizeof(char16_t)), sizeof last);
    m_endsWithZero = last == u'\0';
}

bool PackedTexts::take(qsizetype length, QString &text)
{
    if (length == 0) {
        text = QString();
        return true;
    }
    // The block holds m_units - 1 units plus its own zero, which ends the last text.
    if (length < 0 || m_next + length + 1 > m_units)
        return false;
    const char16_t *begin = reinterpret_cast<const char16_t *>(m_block.constData()) + m_next;
    if (m_next + length < m_block.size() && begin[length] != u'\0')
        return false;
    // A QString is a reference-counted block, a start inside it and a length: each text is such
    // a view of the shared block.
    QString::DataPointer part = m_block.data_ptr();
    part.setBegin(const_cast<char16_t *>(begin));
    part.size = length;
    text = QString(std::move(part));
    m_next += length + 1;
    return true;
}
