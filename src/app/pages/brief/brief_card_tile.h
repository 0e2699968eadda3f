#pragma once

#include "models/brief_item.h"
#include "pages/brief/brief_card_action.h"
#include "pages/brief/brief_card_fonts.h"
#include "pages/brief/brief_card_layout.h"

#include <QCache>
#include <QHash>
#include <QStyle>
#include <QStyledItemDelegate>

#include <optional>

// Paints the card of one brief item in a list view, with no widget per row.
//
// Model contract: a card row answers BriefItemRole (widgets/brief_item_role.h) with a
// `const BriefItem *` that stays valid while the model holds its brief. Rows without an item
// (the brief header, the no-match line) are left to the view: when such a row carries an index
// widget (QAbstractItemView::setIndexWidget) the row takes that widget's height for the row's
// width and nothing is painted under it; otherwise the default delegate paints and measures it.
// For Qt::AccessibleTextRole the model should return accessibleText() of the row's item.
//
// The view should be a QListView in ResizeMode Adjust (rows are re-measured when the width
// changes) with per-pixel scrolling; Batched layout mode keeps a very long brief responsive
// while rows are measured. Row heights are cached per item and width, laid-out texts of the
// most recently painted rows as well, so scrolling lays out no text twice.
class BriefCardTile final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BriefCardTile(QObject *parent = nullptr);
    ~BriefCardTile() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Over a badge, its tooltip says what the badge means; over the action, what it does.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The card's texts in reading order, one per line: what a screen reader should say for the
    // row. The list model returns it for Qt::AccessibleTextRole.
    static QString accessibleText(const BriefItem &item);

    // Paints a laid-out card with its top left at the painter's origin. Hover tints the card,
    // keyboard focus draws its outline in the accent colour.
    static void paintCard(QPainter &painter, const BriefCardLayout &layout, QStyle::State state);

    // Rows narrower than this get a horizontal scroll bar rather than an unreadable card.
    static constexpr int minimumRowWidth = 240;

    // The action every card offers (none by default); cards are measured again.
    void setAction(const BriefCardAction &action);
    const BriefCardAction &action() const { return m_action; }
    // Marks the card of the item with this id as the one being read ("" for none).
    void setMarkedItem(const QString &itemId) { m_markedItem = itemId; }
    const QString &markedItem() const { return m_markedItem; }
    // The row whose action the mouse is over, drawn tinted (an invalid index for none).
    void setHoveredAction(const QModelIndex &index) { m_hoveredAction = index; }
    const QPersistentModelIndex &hoveredAction() const { return m_hoveredAction; }
    // Whether `pos`, in the view's viewport, is on the action of the card at `index`.
    bool isOnAction(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const;

private:
    struct HeightEntry
    {
        BriefItem item;
        int width = 0;
        int rowHeight = 0;
    };
    struct LayoutEntry
    {
        BriefItem item;
        BriefCardLayout layout;
    };

    const BriefCardLayout &layoutFor(const BriefItem *item, int width, const QFont &font) const;
    int rowHeightFor(const BriefItem *item, int width, const QFont &font) const;
    void useFont(const QFont &font) const;

    // Keyed by the model's item pointer; each entry keeps a copy of its item, and a pointer whose
    // item has changed (a new brief at the same address) misses, so no entry is ever stale.
    mutable QHash<const BriefItem *, HeightEntry> m_heights;
    mutable QCache<const BriefItem *, LayoutEntry> m_layouts;
    mutable QFont m_baseFont;
    mutable std::optional<BriefCardFonts> m_fonts;
    BriefCardAction m_action;
    QString m_markedItem;
    QPersistentModelIndex m_hoveredAction;
};
