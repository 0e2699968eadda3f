#include "core/shared_text_block.h"

#include <algorithm>

void SharedTextBlock::add(QString &text)
{
    if (!text.isEmpty())
        m_texts.append(&text);
}

void SharedTextBlock::add(std::optional<QString> &text)
{
    if (text)
        add(*text);
}

void SharedTextBlock::add(QStringList &texts)
{
    for (QString &text : texts)
        add(text);
}

void SharedTextBlock::pack()
{
    if (m_texts.isEmpty())
        return;
    // Each text is followed by a terminating zero, as QString keeps it after its characters.
    qsizetype total = -1;
    for (const QString *text : m_texts)
        total += text->size() + 1;
    QString block(total, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(block.data());
    char16_t *next = start;
    for (QString *text : m_texts) {
        next = std::copy_n(reinterpret_cast<const char16_t *>(text->constData()), text->size(), next);
        *next++ = u'\0';
    }

    // A QString is a reference-counted block, a start inside it and a length; each text
    // becomes such a view of the shared block.
    next = start;
    for (QString *text : m_texts) {
        QString::DataPointer part = block.data_ptr();
        part.setBegin(next);
        part.size = text->size();
        next += text->size() + 1;
        *text = QString(std::move(part));
    }
    m_texts.clear();
}
