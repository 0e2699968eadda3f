#pragma once

#include "widgets/brief_card_content.h"
#include "pages/brief/brief_card_fonts.h"
#include "style/chip_look.h"

#include <QList>
#include <QRect>
#include <QTextLayout>

#include <memory>
#include <vector>

// The geometry of one item card for a given width: where each text and badge goes and how tall
// the card is. Pure: it needs fonts but no widget, so the list measures rows without building
// any, and tests check the geometry directly. Coordinates are relative to the card's top left.
class BriefCardLayout final
{
public:
    enum class Part { Title, ReadMark, TranslationNote, Summary, Bullet, KeyPoint, Impact, Sources };

    struct TextBlock
    {
        Part part;
        // The box the text was wrapped into; every line fits its width.
        QRect rect;
        // Laid-out lines, positioned relative to rect's top left; drawn with the layout's font.
        std::unique_ptr<QTextLayout> text;
    };

    struct ChipBox
    {
        QRect rect;
        ChipLook look;
    };

    static constexpr int padding = 16;
    static constexpr int sectionSpacing = 8;
    static constexpr int keyPointSpacing = 4;
    static constexpr int chipSpacing = 6;
    static constexpr int readMarkGap = 12;
    static constexpr int bulletGap = 6;
    // Space below each card in the list, so cards stand apart.
    static constexpr int rowGap = 12;

    // `action` is the label of the card's action (its row sits at the end of the sources
    // line), none without one.
    BriefCardLayout(const BriefCardContent &content, int width, const BriefCardFonts &fonts,
                    const QString &action = {});

    BriefCardLayout(BriefCardLayout &&) noexcept = default;
    BriefCardLayout &operator=(BriefCardLayout &&) noexcept = default;

    int width() const { return m_width; }
    int cardHeight() const { return m_cardHeight; }
    // The card and the gap below it: the height of its list row.
    int rowHeight() const { return m_cardHeight + rowGap; }
    QRect cardRect() const { return {0, 0, m_width, m_cardHeight}; }
    // Left and right edge of the text column.
    int contentLeft() const { return padding; }
    int contentWidth() const { return m_contentWidth; }

    const std::vector<TextBlock> &texts() const { return m_texts; }
    const QList<ChipBox> &chips() const { return m_chips; }
    const QFont &chipFont() const { return m_chipFont; }
    // The divider above the sources line: a one-pixel line at this y across the text column.
    int dividerY() const { return m_dividerY; }
    // The card's action: an icon and a label in the small font, at the right end of the sources
    // line; empty without an action.
    QRect actionRect() const { return m_actionRect; }
    QRect actionIconRect() const;

    static constexpr int actionPadding = 8;
    static constexpr int actionIconSize = 16;
    static constexpr int actionGap = 12;

private:
    // Wraps text into width at (x, y) and returns the block's height.
    int addText(Part part, const QString &text, const QFont &font, int x, int y, int width);
    int placeChips(const QList<ChipLook> &badges, const QFont &chipFont, int y);

    int m_width = 0;
    int m_contentWidth = 0;
    int m_cardHeight = 0;
    int m_dividerY = 0;
    QRect m_actionRect;
    std::vector<TextBlock> m_texts;
    QList<ChipBox> m_chips;
    QFont m_chipFont;
};
