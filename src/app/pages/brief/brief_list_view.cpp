#include "pages/brief/brief_list_view.h"

#include "pages/brief/brief_card_tile.h"
#include "pages/brief/brief_list_model.h"
#include "pages/brief/brief_page_texts.h"
#include "style/appearance.h"
#include "style/relative_font.h"
#include "widgets/item_list_accessible.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kFirstCardRow = BriefListModel::kLeadRow + 1;
}

BriefListView::BriefListView(QWidget *parent)
    : QListView(parent)
    , m_tile(new BriefCardTile(this))
{
    setObjectName(QStringLiteral("briefList"));
    ItemListAccessible::install(this);
    setAccessibleName(BriefPageTexts::listName);
    setItemDelegate(m_tile);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::Batched);
    setBatchSize(100);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    verticalScrollBar()->setSingleStep(24);
    // The page shows through between the cards. (A style sheet would do as well, but would cut
    // the rows' header off from the list's font.)
    viewport()->setAutoFillBackground(false);
    // The cards show reading text. Where the reader is is taken while the rows still have
    // their old size: before the new font is set (the connection made first is told first).
    connect(&Appearance::current(), &Appearance::textScaleChanged, this, &BriefListView::holdPlace);
    RelativeFont::followReadingSize(*this);
    // The rows grow as they are measured again; the reader's own scrolling wins.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &BriefListView::restorePlace);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &BriefListView::releasePlace);
}

void BriefListView::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    // Measured again as when a brief arrives: in batches, the first at once.
    if (event->type() == QEvent::FontChange)
        scheduleDelayedItemsLayout();
}

void BriefListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // A card's height follows the width it wraps in; the list re-measures its rows by itself
    // only when its height changes (its direction of flow).
    if (event->size().width() != event->oldSize().width() && event->oldSize().isValid())
        scheduleDelayedItemsLayout();
}

void BriefListView::doItemsLayout()
{
    // Rows measured from here on have the new font.
    if (m_place)
        m_place->measuring = true;
    QListView::doItemsLayout();
    restorePlace();
}

void BriefListView::updateGeometries()
{
    QListView::updateGeometries();
    restorePlace();
}

void BriefListView::holdPlace()
{
    // Of changes in quick succession, the place before the first counts.
    if (m_place || !model())
        return;
    QModelIndex card = currentIndex();
    const QRect shown = card.isValid() ? visualRect(card) : QRect();
    if (!card.isValid() || card.row() < kFirstCardRow || !shown.intersects(viewport()->rect())) {
        // Without a current card on screen, the top of the list stays the top.
        if (verticalScrollBar()->value() == verticalScrollBar()->minimum())
            return;
        card = firstCardOnScreen();
    }
    const QRect rect = visualRect(card);
    if (!card.isValid() || !rect.isValid())
        return;
    m_place = Place{card, rect.top(), rect.height()};
    // The viewport would show the rows measured so far jump by; it waits for the place.
    viewport()->setUpdatesEnabled(false);
}

void BriefListView::restorePlace()
{
    if (!m_place)
        return;
    if (!m_place->card.isValid()) {
        releasePlace();
        return;
    }
    const QRect rect = visualRect(m_place->card);
    if (!m_place->measuring || !rect.isValid())
        return; // not measured again yet
    // A card cut off at the top keeps the same share of it above the edge.
    int top = m_place->top;
    if (top < 0 && m_place->height > 0)
        top = int(qint64(top) * rect.height() / m_place->height);
    QScrollBar *bar = verticalScrollBar();
    const int target = bar->value() + rect.top() - top;
    bar->setValue(std::min(target, bar->maximum()));
    // Held until the rows measured so far reach far enough, or until all of them are measured:
    // near the end the list may be too short now for the card to stand where it stood.
    const int rows = model()->rowCount(rootIndex());
    const bool allMeasured = rows == 0 || visualRect(model()->index(rows - 1, 0, rootIndex())).isValid();
    if (bar->maximum() >= target || allMeasured)
        releasePlace();
}

void BriefListView::releasePlace()
{
    if (!std::exchange(m_place, std::nullopt))
        return;
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

QModelIndex BriefListView::cardAt(int row) const
{
    return model() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

int BriefListView::cardCount() const
{
    return model() ? std::max(0, model()->rowCount(rootIndex()) - kFirstCardRow) : 0;
}

QModelIndex BriefListView::firstCardOnScreen() const
{
    const int x = viewport()->width() / 2;
    QModelIndex at = indexAt(QPoint(x, 0));
    if (!at.isValid() || at.row() < kFirstCardRow)
        return cardAt(kFirstCardRow);
    // A card cut off at the top gives way to the next one when that one starts on screen.
    if (visualRect(at).top() < 0 && at.row() + 1 < model()->rowCount(rootIndex())
        && visualRect(cardAt(at.row() + 1)).top() < viewport()->height())
        return cardAt(at.row() + 1);
    return at;
}

QModelIndex BriefListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int cards = cardCount();
    if (cards == 0)
        return {}; // only the lead row: nothing to move to
    switch (action) {
    case MoveHome:
        return cardAt(kFirstCardRow);
    case MoveEnd:
        return cardAt(kFirstCardRow + cards - 1);
    default:
        break;
    }
    if (action == MovePageDown || action == MovePageUp)
        return turnPage(action == MovePageDown, cards);
    // Without a current card (the keyboard just came in, or the rows were replaced) the first
    // key press picks the card the reader is looking at.
    if (!currentIndex().isValid() || currentIndex().row() < kFirstCardRow)
        return firstCardOnScreen();
    // The list's own moves; Up stops at the first card.
    const QModelIndex next = QListView::moveCursor(action, modifiers);
    if (!next.isValid() || next.row() < kFirstCardRow)
        return cardAt(kFirstCardRow);
    return next;
}

// Scrolls by one viewport and picks the card that now stands where the current one stood; at
// either end of the list, the first or the last card.
QModelIndex BriefListView::turnPage(bool down, int cards)
{
    QScrollBar *bar = verticalScrollBar();
    const int target = std::clamp(bar->value() + (down ? 1 : -1) * viewport()->height(), bar->minimum(),
                                  bar->maximum());
    if (target == bar->value() || !currentIndex().isValid())
        return cardAt(down ? kFirstCardRow + cards - 1 : kFirstCardRow);
    const QRect place = visualRect(currentIndex());
    bar->setValue(target);
    const QModelIndex there = indexAt(QPoint(place.center().x(), std::clamp(place.top(), 0, viewport()->height() - 1)));
    if (!there.isValid() || there.row() < kFirstCardRow)
        return firstCardOnScreen();
    return there;
}

void BriefListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The header belongs with the first card: going there shows the top of the list.
    if (index.isValid() && index.row() == kFirstCardRow && hint == EnsureVisible) {
        const int bottomFromTop = visualRect(index).bottom() + verticalScrollBar()->value();
        if (bottomFromTop < viewport()->height()) {
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
            return;
        }
    }
    QListView::scrollTo(index, hint);
}

void BriefListView::setCardAction(const BriefCardAction &action)
{
    if (action == m_tile->action())
        return;
    const bool relayout = action.label != m_tile->action().label;
    m_tile->setAction(action);
    if (relayout)
        scheduleDelayedItemsLayout();
    viewport()->update();
}

void BriefListView::setMarkedItem(const QString &itemId)
{
    if (itemId == m_tile->markedItem())
        return;
    m_tile->setMarkedItem(itemId);
    viewport()->update();
}

QModelIndex BriefListView::actionAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !m_tile->action().isShown())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_tile->isOnAction(option, index, pos) ? index : QModelIndex();
}

void BriefListView::hoverAction(const QModelIndex &index)
{
    const QPersistentModelIndex &hovered = m_tile->hoveredAction();
    if (QPersistentModelIndex(index) == hovered)
        return;
    if (hovered.isValid())
        viewport()->update(visualRect(hovered));
    m_tile->setHoveredAction(index);
    if (index.isValid())
        viewport()->update(visualRect(index));
}

void BriefListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex action = event->button() == Qt::LeftButton ? actionAt(event->position().toPoint())
                                                                 : QModelIndex();
    if (!action.isValid()) {
        m_pressedAction = QPersistentModelIndex();
        QListView::mousePressEvent(event);
        return;
    }
    // Not a press on the card: it neither opens nor becomes current.
    m_pressedAction = action;
    event->accept();
}

void BriefListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressedAction.isValid()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QPersistentModelIndex pressed = std::exchange(m_pressedAction, QPersistentModelIndex());
    event->accept();
    if (pressed == actionAt(event->position().toPoint()) && m_tile->action().enabled)
        emit actionRequested(pressed.row());
}

void BriefListView::mouseMoveEvent(QMouseEvent *event)
{
    hoverAction(actionAt(event->position().toPoint()));
    if (!m_pressedAction.isValid())
        QListView::mouseMoveEvent(event);
}

bool BriefListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        hoverAction(QModelIndex());
    return QListView::viewportEvent(event);
}

void BriefListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::NoModifier && m_tile->action().isShown()
        && current.isValid() && current.row() >= kFirstCardRow) {
        if (m_tile->action().enabled)
            emit actionRequested(current.row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

QStringList BriefListView::rowActionNames(const QModelIndex &row) const
{
    if (!m_tile->action().isShown() || !m_tile->action().enabled || row.row() < kFirstCardRow)
        return {};
    return {m_tile->action().label};
}

void BriefListView::doRowAction(const QString &name, const QModelIndex &row)
{
    if (rowActionNames(row).contains(name))
        emit actionRequested(row.row());
}

QStringList BriefListView::rowActionKeys(const QString &name) const
{
    if (m_tile->action().isShown() && name == m_tile->action().label)
        return {QStringLiteral("R")};
    return {};
}
