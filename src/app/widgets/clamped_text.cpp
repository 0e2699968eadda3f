#include "widgets/clamped_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

namespace {

// Format ranges moved to a text that starts `shift` characters later, cut to its length.
QList<QTextLayout::FormatRange> shifted(const QList<QTextLayout::FormatRange> &formats, int shift, int length)
{
    QList<QTextLayout::FormatRange> result;
    for (QTextLayout::FormatRange range : formats) {
        const int start = qMax(range.start - shift, 0);
        const int end = qMin(range.start + range.length - shift, length);
        if (end <= start)
            continue;
        range.start = start;
        range.length = end - start;
        result.append(range);
    }
    return result;
}

} // namespace

ClampedText::ClampedText(const QString &text, const QFont &font, int width, int maxLines,
                         const QList<QTextLayout::FormatRange> &formats)
{
    // QTextLayout breaks lines only at the Unicode line separator.
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);

    m_layout = std::make_unique<QTextLayout>(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setFormats(formats);
    m_layout->setCacheEnabled(true);

    qreal y = 0;
    int consumed = 0;
    m_layout->beginLayout();
    while (m_fullLines < maxLines) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        consumed = line.textStart() + line.textLength();
        ++m_fullLines;
    }
    m_layout->endLayout();

    if (consumed < laidOut.size() && m_fullLines > 0) {
        // Text is left over: the last line is laid out again from its start, on one line,
        // elided at the width.
        --m_fullLines;
        const QTextLine last = m_layout->lineAt(m_fullLines);
        const int start = last.textStart();
        QString rest = laidOut.mid(start);
        rest.replace(QChar::LineSeparator, u' ');
        const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);

        m_lastLine = std::make_unique<QTextLayout>(elided, font);
        QTextOption single;
        single.setWrapMode(QTextOption::NoWrap);
        m_lastLine->setTextOption(single);
        m_lastLine->setFormats(shifted(formats, start, int(elided.size())));
        m_lastLine->beginLayout();
        QTextLine line = m_lastLine->createLine();
        line.setLineWidth(width);
        line.setPosition(QPointF(0, last.y()));
        m_lastLine->endLayout();
    }
    m_height = qCeil(y);
}

ClampedText::~ClampedText() = default;
ClampedText::ClampedText(ClampedText &&) noexcept = default;
ClampedText &ClampedText::operator=(ClampedText &&) noexcept = default;

QStringList ClampedText::shownLines() const
{
    QStringList lines;
    const QString text = m_layout->text();
    for (int i = 0; i < m_fullLines; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        QString part = text.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        lines.append(part);
    }
    if (m_lastLine)
        lines.append(m_lastLine->text());
    return lines;
}

void ClampedText::draw(QPainter &painter, const QPointF &topLeft) const
{
    for (int i = 0; i < m_fullLines; ++i)
        m_layout->lineAt(i).draw(&painter, topLeft);
    if (m_lastLine)
        m_lastLine->draw(&painter, topLeft);
}
