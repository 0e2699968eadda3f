#include "shell/nav_rail_item_accessible.h"

#include "shell/nav_rail_item.h"
#include "widgets/accessible_factory.h"

void NavRailItemAccessible::installFactory()
{
    installAccessibleFactory<NavRailItem, NavRailItemAccessible>();
}

NavRailItemAccessible::NavRailItemAccessible(NavRailItem *item)
    : QAccessibleWidget(item, QAccessible::PageTab)
{}

NavRailItem *NavRailItemAccessible::item() const
{
    return static_cast<NavRailItem *>(widget());
}

QAccessible::State NavRailItemAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = item()->isSelected();
    return state;
}

QStringList NavRailItemAccessible::actionNames() const
{
    // Press instead of a check box's toggle: choosing a destination is not flipping a mark.
    QStringList names{pressAction()};
    if (item()->isEnabled())
        names.append(QAccessibleWidget::actionNames());
    return names;
}

void NavRailItemAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        if (item()->isEnabled())
            item()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
