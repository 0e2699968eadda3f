#include "pages/settings/settings_row_accessible.h"

#include "pages/settings/settings_row.h"
#include "widgets/accessible_factory.h"

void SettingsRowAccessible::installFactory()
{
    installAccessibleFactory<SettingsRow, SettingsRowAccessible>();
}

SettingsRowAccessible::SettingsRowAccessible(SettingsRow *row)
    : QAccessibleWidget(row, QAccessible::Button)
{}

SettingsRow *SettingsRowAccessible::row() const
{
    return static_cast<SettingsRow *>(widget());
}

QAccessible::Role SettingsRowAccessible::role() const
{
    return row()->isTappable() ? QAccessible::Button : QAccessible::StaticText;
}

QAccessible::State SettingsRowAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (!row()->isTappable()) {
        state.focusable = false;
        state.focused = false;
    }
    return state;
}

QStringList SettingsRowAccessible::actionNames() const
{
    if (!row()->isTappable())
        return {};
    QStringList names{pressAction()};
    names.append(QAccessibleWidget::actionNames());
    return names;
}

void SettingsRowAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        if (row()->isTappable() && row()->isEnabled())
            row()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
