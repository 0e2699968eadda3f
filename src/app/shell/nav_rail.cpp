#include "shell/nav_rail.h"

#include "style/ink.h"
#include "shell/checkboard_mark.h"
#include "shell/nav_rail_item.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

NavRail::NavRail(const QString &name, const QString &tagline, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 22, 12, 16);
    column->setSpacing(0);

    auto *brand = new QHBoxLayout;
    brand->setContentsMargins(8, 0, 0, 0);
    brand->setSpacing(10);
    brand->addWidget(new CheckboardMark(this));
    QLabel *nameLabel = WidgetLook::label(name, {.color = Ink::Heading}, this);
    WidgetLook::setFontPixels(*nameLabel, 22, QFont::ExtraBold, 0.6);
    brand->addWidget(nameLabel);
    brand->addStretch();
    column->addLayout(brand);
    column->addSpacing(8);

    QLabel *taglineLabel = WidgetLook::label(tagline, {.color = Ink::Secondary}, this);
    WidgetLook::setFontPixels(*taglineLabel, 12);
    taglineLabel->setContentsMargins(8, 0, 0, 0);
    column->addWidget(taglineLabel);
    column->addSpacing(24);

    m_destinations = new QVBoxLayout;
    m_destinations->setSpacing(4);
    column->addLayout(m_destinations);
    column->addStretch();
}

void NavRail::addDestination(const QString &label, IconShape icon)
{
    const int index = count();
    auto *item = new NavRailItem(label, icon, this);
    item->installEventFilter(this);
    connect(item, &NavRailItem::clicked, this, [this, index] { emit destinationChosen(index); });
    m_destinations->addWidget(item);
    m_items.append(item);
    item->setSelected(index == m_selectedIndex);
}

void NavRail::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    for (int i = 0; i < count(); ++i)
        m_items[i]->setSelected(i == index);
}

void NavRail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ink(Ink::Rail));
}

bool NavRail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int at = m_items.indexOf(static_cast<NavRailItem *>(watched));
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        int step = 0;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
            step = -1;
        else if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
            step = 1;
        if (at >= 0 && plain && step != 0) {
            // Wraps around, as a menu does.
            m_items[(at + step + count()) % count()]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
