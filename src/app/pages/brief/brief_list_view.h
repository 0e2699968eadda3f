#pragma once

#include "pages/brief/brief_card_action.h"
#include "widgets/item_row_actions.h"

#include <QListView>
#include <QPersistentModelIndex>

#include <optional>

class BriefCardTile;

// The brief list as the keyboard moves through it. Row 0 (the brief header or the no-match
// line) is never the current row: ↑/↓ go from card to card, PgUp/PgDn scroll by a viewport
// and take the card that comes to stand where the current one stood, Home/End to the first and the last card. The first card shows the header above it when it
// becomes current, and the keyboard entering the list starts at the first card on screen.
//
// A card's action (朗读) is a painted button of its own: a click on it, the R key on the current
// card and the screen reader's action of that name ask for it (actionRequested) instead of
// opening the card.
// The cards are reading text: when it changes size, they are measured again in batches and the
// card the reader is on (the current one, else the first on screen) comes back to where it stood.
class BriefListView final : public QListView, public ItemRowActions
{
    Q_OBJECT

public:
    // Cards painted by BriefCardTile, measured in batches and scrolled by the pixel, read by
    // screen readers as list items that open with their press action.
    explicit BriefListView(QWidget *parent = nullptr);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

    // The action every card offers; none hides it.
    void setCardAction(const BriefCardAction &action);
    // Marks the card of this item as the one being read ("" for none).
    void setMarkedItem(const QString &itemId);
    BriefCardTile *tile() const { return m_tile; }

    QStringList rowActionNames(const QModelIndex &row) const override;
    void doRowAction(const QString &name, const QModelIndex &row) override;
    QStringList rowActionKeys(const QString &name) const override;

signals:
    // The action of the card in this row was asked for.
    void actionRequested(int row);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The card to bring back to its place in the viewport once it has been measured again.
    struct Place
    {
        QPersistentModelIndex card;
        int top = 0; // its top in the viewport
        int height = 0; // its height before
        bool measuring = false; // the rows are being measured with the new font
    };

    void holdPlace();
    void restorePlace();
    void releasePlace();

    QModelIndex cardAt(int row) const;
    int cardCount() const;
    QModelIndex turnPage(bool down, int cards);
    // The first card whose top is on screen, else the one that covers the top of the viewport.
    QModelIndex firstCardOnScreen() const;
    // The card whose action is at `pos` in the viewport, else an invalid index.
    QModelIndex actionAt(const QPoint &pos) const;
    void hoverAction(const QModelIndex &index);

    BriefCardTile *m_tile;
    QPersistentModelIndex m_pressedAction;

    std::optional<Place> m_place;
};
