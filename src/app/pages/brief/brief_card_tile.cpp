#include "pages/brief/brief_card_tile.h"

#include "style/theme.h"
#include "pages/brief/brief_item_role.h"
#include "widgets/compact_chip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLayout>
#include <QToolTip>
#include <QListView>
#include <QPainter>

namespace {

// Laid-out texts of about ten screens of cards; each holds some 15 KiB of shaped text.
constexpr int cachedLayouts = 64;
// Far more than any brief; only a guard against growing without end over many briefs.
constexpr int maxCachedHeights = 100000;

const BriefItem *itemAt(const QModelIndex &index)
{
    const QVariant value = index.data(BriefItemRole);
    return value.canConvert<const BriefItem *>() ? value.value<const BriefItem *>() : nullptr;
}

QWidget *indexWidgetAt(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view ? view->indexWidget(index) : nullptr;
}

// The width a list view gives its rows; option.rect holds the whole view while measuring.
int rowWidth(const QStyleOptionViewItem &option)
{
    if (const auto *list = qobject_cast<const QListView *>(option.widget))
        return list->viewport()->width() - 2 * list->spacing();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

QColor mixed(const QColor &from, const QColor &to, double amount)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

QColor textColour(BriefCardLayout::Part part)
{
    switch (part) {
    case BriefCardLayout::Part::ReadMark:
    case BriefCardLayout::Part::TranslationNote:
    case BriefCardLayout::Part::Sources:
        return ink(Ink::Secondary);
    default:
        return ink(Ink::Body);
    }
}

} // namespace

BriefCardTile::BriefCardTile(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_layouts(cachedLayouts)
{}

BriefCardTile::~BriefCardTile() = default;

void BriefCardTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const BriefItem *item = itemAt(index);
    if (!item) {
        if (!indexWidgetAt(option, index))
            QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const BriefCardLayout &layout = layoutFor(item, option.rect.width(), option.font);
    painter->save();
    painter->setClipRect(option.rect);
    painter->translate(option.rect.topLeft());
    paintCard(*painter, layout, option.state);
    if (!m_markedItem.isEmpty() && item->id() == m_markedItem)
        BriefCardAction::paintReadingMark(*painter, layout);
    if (m_action.isShown()) {
        painter->setFont(m_fonts->small);
        m_action.paint(*painter, layout, m_hoveredAction.isValid() && m_hoveredAction == index,
                       option.state.testFlag(QStyle::State_HasFocus));
    }
    painter->restore();
}

void BriefCardTile::setAction(const BriefCardAction &action)
{
    if (action == m_action)
        return;
    // Another label is another width: the layouts cached for the old one no longer fit.
    if (action.label != m_action.label) {
        m_heights.clear();
        m_layouts.clear();
    }
    m_action = action;
}

bool BriefCardTile::isOnAction(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const
{
    const BriefItem *item = itemAt(index);
    if (!item || !m_action.isShown())
        return false;
    const BriefCardLayout &layout = layoutFor(item, option.rect.width(), option.font);
    return layout.actionRect().contains(pos - option.rect.topLeft());
}

QSize BriefCardTile::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const BriefItem *item = itemAt(index);
    const int width = qMax(rowWidth(option), minimumRowWidth);
    if (!item) {
        if (QWidget *widget = indexWidgetAt(option, index)) {
            // Measured as its layout will be once done again (a change of its fonts waits for
            // the event loop to reach it).
            if (QLayout *layout = widget->layout())
                layout->activate();
            return {minimumRowWidth,
                    widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height()};
        }
        return QStyledItemDelegate::sizeHint(option, index);
    }
    return {minimumRowWidth, rowHeightFor(item, width, option.font)};
}

bool BriefCardTile::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                              const QModelIndex &index)
{
    const BriefItem *item = itemAt(index);
    if (event->type() != QEvent::ToolTip || !item)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const BriefCardLayout &layout = layoutFor(item, option.rect.width(), option.font);
    const QPoint inCard = event->pos() - option.rect.topLeft();
    if (m_action.isShown() && layout.actionRect().contains(inCard) && !m_action.tooltip.isEmpty()) {
        QToolTip::showText(event->globalPos(), m_action.tooltip, view->viewport(),
                           layout.actionRect().translated(option.rect.topLeft()));
        return true;
    }
    for (const BriefCardLayout::ChipBox &chip : layout.chips()) {
        if (chip.rect.contains(inCard) && !chip.look.description.isEmpty()) {
            QToolTip::showText(event->globalPos(), chip.look.description, view->viewport(),
                               chip.rect.translated(option.rect.topLeft()));
            return true;
        }
    }
    QToolTip::hideText();
    return false;
}

QString BriefCardTile::accessibleText(const BriefItem &item)
{
    return BriefCardContent(item).accessibleText();
}

void BriefCardTile::paintCard(QPainter &painter, const BriefCardLayout &layout, QStyle::State state)
{
    const bool hovered = state.testFlag(QStyle::State_MouseOver);
    const bool focused = state.testFlag(QStyle::State_HasFocus);

    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = Theme::cardRadius;
    const QRectF card = QRectF(layout.cardRect());
    const QColor cardColour = ink(Ink::Card);
    const QColor accent = ink(Ink::Accent);
    painter.setBrush(hovered ? mixed(cardColour, accent, 0.03) : cardColour);
    if (focused) {
        painter.setPen(QPen(ink(Ink::FocusRing), 2));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    } else {
        // Half-pixel inset so the one-pixel border covers whole pixels.
        painter.setPen(QPen(hovered ? mixed(ink(Ink::Border), accent, 0.45) : ink(Ink::Border), 1));
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

    for (const BriefCardLayout::TextBlock &block : layout.texts()) {
        painter.setPen(textColour(block.part));
        block.text->draw(&painter, block.rect.topLeft());
    }

    for (const BriefCardLayout::ChipBox &chip : layout.chips())
        CompactChip::paint(painter, chip.rect, chip.look, layout.chipFont());

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ink(Ink::Divider), 1));
    painter.drawLine(layout.contentLeft(), layout.dividerY(), layout.contentLeft() + layout.contentWidth() - 1,
                     layout.dividerY());
}

const BriefCardLayout &BriefCardTile::layoutFor(const BriefItem *item, int width, const QFont &font) const
{
    useFont(font);
    if (LayoutEntry *entry = m_layouts.object(item); entry && entry->layout.width() == width && entry->item == *item)
        return entry->layout;
    auto *entry = new LayoutEntry{*item, BriefCardLayout(BriefCardContent(*item), width, *m_fonts, m_action.label)};
    m_heights.insert(item, HeightEntry{*item, width, entry->layout.rowHeight()});
    m_layouts.insert(item, entry);
    return entry->layout;
}

int BriefCardTile::rowHeightFor(const BriefItem *item, int width, const QFont &font) const
{
    useFont(font);
    if (auto it = m_heights.constFind(item); it != m_heights.cend() && it->width == width && it->item == *item)
        return it->rowHeight;
    if (m_heights.size() >= maxCachedHeights)
        m_heights.clear();
    const int height = BriefCardLayout(BriefCardContent(*item), width, *m_fonts, m_action.label).rowHeight();
    m_heights.insert(item, HeightEntry{*item, width, height});
    return height;
}

void BriefCardTile::useFont(const QFont &font) const
{
    if (m_fonts && font == m_baseFont)
        return;
    m_baseFont = font;
    m_fonts.emplace(font);
    m_heights.clear();
    m_layouts.clear();
}
