#pragma once

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <optional>

// Moves the texts of one record into a single heap block. Every text stays an ordinary QString,
// but they all point into the shared block, so a record of twenty texts holds one allocation
// instead of twenty. Reading a brief of thousands of items is mostly spent in the allocator
// otherwise, and the texts are never written to afterwards (a write copies, as for any shared
// QString, into a buffer that keeps room for the text's offset in the block). A text kept after
// its record is gone keeps the whole block alive.
class SharedTextBlock final
{
public:
    // Remember a text to move; empty texts are left alone. The text must live until pack().
    void add(QString &text);
    void add(std::optional<QString> &text);
    void add(QStringList &texts);

    // Copies the remembered texts into one block and points each of them into it.
    void pack();

private:
    QVarLengthArray<QString *, 32> m_texts;
};
