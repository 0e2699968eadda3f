#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>

class QPainter;
class QPointF;

// A text wrapped into a width and cut after a number of lines; when text is left over, the
// last line shown ends in an ellipsis. A line break in the text ("\n") starts a new line.
// Pure: it needs a font but no widget, so painted cards and list rows measure it before they
// paint it. Drawn in the painter's pen unless a format range gives its own colour.
class ClampedText final
{
public:
    ClampedText(const QString &text, const QFont &font, int width, int maxLines,
                const QList<QTextLayout::FormatRange> &formats = {});
    ~ClampedText();

    ClampedText(ClampedText &&) noexcept;
    ClampedText &operator=(ClampedText &&) noexcept;

    int height() const { return m_height; }
    bool isElided() const { return m_lastLine != nullptr; }
    // The lines as shown, the elided one with its ellipsis.
    QStringList shownLines() const;

    void draw(QPainter &painter, const QPointF &topLeft) const;

private:
    std::unique_ptr<QTextLayout> m_layout; // every shown line but an elided last one
    int m_fullLines = 0; // lines of m_layout that are shown
    std::unique_ptr<QTextLayout> m_lastLine; // the elided last line, or none
    int m_height = 0;
};
