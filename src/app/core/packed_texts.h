#pragma once

#include <QString>

// The reading side of SharedTextBlock's layout: texts stored one after another in a single
// block of UTF-16 code units, each followed by a zero. The block is copied once into one
// QString, and every text is handed out as a QString that points into it, so a record of
// twenty texts holds one allocation, as if it had been read from JSON.
class PackedTexts final
{
public:
    // Copies `unitCount` code units from `bytes` (twice as many bytes, of any alignment).
    PackedTexts(const char *bytes, qsizetype unitCount);

    // The next text, `length` units long: false, and nothing taken, when it would pass the end
    // of the block or is not followed by its zero. A length of 0 gives the empty text, which
    // takes no room.
    bool take(qsizetype length, QString &text);
    // Every unit of the block has been taken (the last one a text's zero, as it must be).
    bool atEnd() const { return m_next == m_units && (m_units == 0 || m_endsWithZero); }

private:
    QString m_block;
    qsizetype m_units = 0;
    qsizetype m_next = 0;
    bool m_endsWithZero = false;
};
