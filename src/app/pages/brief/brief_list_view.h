#pragma once

#include <QListView>

// The brief list as the keyboard moves through it. Row 0 (the brief header or the no-match
// line) is never the current row: ↑/↓ go from card to card, PgUp/PgDn scroll by a viewport
// and take the card that comes to stand where the current one stood, Home/End to the first and the last card. The first card shows the header above it when it
// becomes current, and the keyboard entering the list starts at the first card on screen.
class BriefListView final : public QListView
{
    Q_OBJECT

public:
    // Cards painted by BriefCardTile, measured in batches and scrolled by the pixel, read by
    // screen readers as list items that open with their press action.
    explicit BriefListView(QWidget *parent = nullptr);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    QModelIndex cardAt(int row) const;
    int cardCount() const;
    QModelIndex turnPage(bool down, int cards);
    // The first card whose top is on screen, else the one that covers the top of the viewport.
    QModelIndex firstCardOnScreen() const;
};
