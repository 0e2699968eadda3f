#include "shell/nav_rail_item.h"

#include "shell/nav_rail_item_accessible.h"
#include "style/ink.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kHeight = 48;
constexpr int kIconSize = 24;
constexpr int kPadding = 16;
constexpr int kIconLabelGap = 12;
constexpr qreal kRadius = 12;

} // namespace

NavRailItem::NavRailItem(const QString &label, IconShape icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    NavRailItemAccessible::installFactory();
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont labelFont = font();
    labelFont.setPixelSize(15);
    setFont(labelFont);
    // A screen reader's toggle flips the check mark directly: it is put back, and counts as
    // a press, so the mark always follows the page shown.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_settingSelection)
            return;
        setSelected(!on);
        emit clicked(isChecked());
    });
}

void NavRailItem::setSelected(bool selected)
{
    const bool changed = selected != isChecked();
    m_settingSelection = true;
    setChecked(selected);
    m_settingSelection = false;
    if (changed) {
        QAccessible::State selection;
        selection.selected = true;
        QAccessibleStateChangeEvent event(this, selection);
        QAccessible::updateAccessibility(&event);
    }
}

QSize NavRailItem::sizeHint() const
{
    return {kPadding * 2 + kIconSize + kIconLabelGap + fontMetrics().horizontalAdvance(text()), kHeight};
}

void NavRailItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool selected = isSelected();
    QColor fill = Qt::transparent;
    if (selected)
        fill = ink(Ink::RailSelected);
    else if (isDown())
        fill = ink(Ink::RailPressed);
    else if (underMouse())
        fill = ink(Ink::RailHover);
    painter.setPen(m_showFocusRing && hasFocus() ? QPen(ink(Ink::FocusRing), 2) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QColor iconInk = ink(selected ? Ink::Heading : Ink::Secondary);
    const QRectF iconBox(kPadding, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    PaintedIcon::paint(painter, m_icon, iconBox, iconInk, selected);

    QFont labelFont = font();
    labelFont.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(labelFont);
    painter.setPen(ink(selected ? Ink::Heading : Ink::Body));
    const int textLeft = kPadding + kIconSize + kIconLabelGap;
    painter.drawText(QRect(textLeft, 0, width() - textLeft - kPadding / 2, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

void NavRailItem::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void NavRailItem::focusInEvent(QFocusEvent *event)
{
    // The ring marks keyboard focus only; a mouse press needs no such hint.
    const Qt::FocusReason reason = event->reason();
    m_showFocusRing = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                      || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void NavRailItem::focusOutEvent(QFocusEvent *event)
{
    m_showFocusRing = false;
    QAbstractButton::focusOutEvent(event);
}
