#include "pages/brief/brief_card_layout.h"

#include "widgets/brief_card_texts.h"
#include "widgets/compact_chip.h"

#include <QFontMetrics>
#include <QTextOption>
#include <QtMath>

BriefCardLayout::BriefCardLayout(const BriefCardContent &content, int width, const BriefCardFonts &fonts,
                                 const QString &action)
    : m_width(width)
    , m_contentWidth(qMax(1, width - 2 * padding))
    , m_chipFont(fonts.chip)
{
    int y = padding;

    // Title row: the read mark sits at the end of the title's first line. Widths of single
    // words are rounded up so they never wrap in their own box.
    int titleWidth = m_contentWidth;
    int markWidth = 0;
    if (!content.readMark.isEmpty()) {
        markWidth = qCeil(QFontMetricsF(fonts.small).horizontalAdvance(content.readMark));
        titleWidth = qMax(1, m_contentWidth - markWidth - readMarkGap);
    }
    const int titleHeight = addText(Part::Title, content.title, fonts.title, padding, y, titleWidth);
    if (!content.readMark.isEmpty()) {
        const QTextLayout &titleText = *m_texts.back().text;
        const qreal firstLine = titleText.lineCount() > 0 ? titleText.lineAt(0).height() : 0;
        const int markHeight = QFontMetrics(fonts.small).height();
        const int markY = y + qMax(0, qRound((firstLine - markHeight) / 2));
        addText(Part::ReadMark, content.readMark, fonts.small, padding + m_contentWidth - markWidth, markY, markWidth);
    }
    y += titleHeight;

    if (!content.translationNote.isEmpty())
        y += sectionSpacing / 2
             + addText(Part::TranslationNote, content.translationNote, fonts.small, padding, y + sectionSpacing / 2,
                       m_contentWidth);

    y += sectionSpacing;
    y = placeChips(content.badges, fonts.chip, y);

    if (!content.summary.isEmpty()) {
        y += sectionSpacing;
        y += addText(Part::Summary, content.summary, fonts.body, padding, y, m_contentWidth);
    }

    if (!content.keyPoints.isEmpty()) {
        // Wrapped key point lines stay indented past the bullet.
        const int bulletWidth = qCeil(QFontMetricsF(fonts.body).horizontalAdvance(BriefCardTexts::bullet));
        const int indent = bulletWidth + bulletGap;
        y += sectionSpacing - keyPointSpacing;
        for (const QString &point : content.keyPoints) {
            y += keyPointSpacing;
            addText(Part::Bullet, BriefCardTexts::bullet, fonts.body, padding, y, bulletWidth);
            y += addText(Part::KeyPoint, point, fonts.body, padding + indent, y, qMax(1, m_contentWidth - indent));
        }
    }

    if (!content.impactLine.isEmpty()) {
        y += sectionSpacing;
        y += addText(Part::Impact, content.impactLine, fonts.body, padding, y, m_contentWidth);
    }

    y += sectionSpacing + 2;
    m_dividerY = y;
    y += 1 + sectionSpacing;
    if (action.isEmpty()) {
        y += addText(Part::Sources, content.sourcesLine, fonts.small, padding, y, m_contentWidth);
    } else {
        // The action keeps its size; the sources wrap in what is left beside it.
        const QFontMetrics small(fonts.small);
        const QSize actionSize(actionPadding * 2 + actionIconSize + 4
                                   + qCeil(QFontMetricsF(fonts.small).horizontalAdvance(action)),
                               qMax(actionIconSize, small.height()) + 2 * 4);
        const int actionWidth = qMin(actionSize.width(), m_contentWidth);
        const int sourcesWidth = qMax(1, m_contentWidth - actionWidth - actionGap);
        const int sourcesHeight = addText(Part::Sources, content.sourcesLine, fonts.small, padding, y, sourcesWidth);
        // Centred on the sources' first line.
        const int firstLine = small.height();
        const int actionY = y + (firstLine - actionSize.height()) / 2;
        m_actionRect = QRect(padding + m_contentWidth - actionWidth, actionY, actionWidth, actionSize.height());
        y = qMax(y + sourcesHeight, m_actionRect.bottom() + 1);
    }

    m_cardHeight = y + padding;
}

QRect BriefCardLayout::actionIconRect() const
{
    if (m_actionRect.isEmpty())
        return {};
    return QRect(m_actionRect.left() + actionPadding, m_actionRect.center().y() - actionIconSize / 2 + 1,
                 actionIconSize, actionIconSize);
}

int BriefCardLayout::addText(Part part, const QString &text, const QFont &font, int x, int y, int width)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    // Long words and addresses break anywhere rather than run past the card's edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);

    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();

    const int blockHeight = qCeil(height);
    m_texts.push_back(TextBlock{part, QRect(x, y, width, blockHeight), std::move(layout)});
    return blockHeight;
}

int BriefCardLayout::placeChips(const QList<ChipLook> &badges, const QFont &chipFont, int y)
{
    const int right = padding + m_contentWidth;
    int x = padding;
    int rowHeight = 0;
    for (const ChipLook &badge : badges) {
        QSize size = CompactChip::sizeFor(badge.text, chipFont);
        // A chip wider than the column is narrowed; its label is elided when painted.
        size.setWidth(qMin(size.width(), m_contentWidth));
        if (x > padding && x + size.width() > right) {
            x = padding;
            y += rowHeight + chipSpacing;
            rowHeight = 0;
        }
        m_chips.append(ChipBox{QRect(QPoint(x, y), size), badge});
        x += size.width() + chipSpacing;
        rowHeight = qMax(rowHeight, size.height());
    }
    return y + rowHeight;
}
