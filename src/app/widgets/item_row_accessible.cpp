#include "widgets/item_row_accessible.h"

#include "widgets/item_row_actions.h"

#include <QAbstractItemView>
#include <QWindow>

ItemRowAccessible::ItemRowAccessible(QAbstractItemView *view, const QModelIndex &index)
    : m_view(view)
    , m_index(index)
{}

bool ItemRowAccessible::isValid() const
{
    return m_view && m_index.isValid() && m_index.model() == m_view->model();
}

QWindow *ItemRowAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *ItemRowAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString ItemRowAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: {
        const QString name = m_index.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description: {
        const QString description = m_index.data(Qt::AccessibleDescriptionRole).toString();
        return description.isEmpty() ? m_index.data(Qt::ToolTipRole).toString() : description;
    }
    default:
        return {};
    }
}

QRect ItemRowAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect inViewport = m_view->visualRect(m_index);
    return {m_view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
}

QAccessible::State ItemRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const Qt::ItemFlags flags = m_index.flags();
    if (!flags.testFlag(Qt::ItemIsEnabled))
        state.disabled = true;
    else
        state.focusable = true;
    // The current row keeps its place when the focus leaves the list; it is focused only
    // while the list has the focus.
    state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    if (m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index))
        state.selected = true;
    if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index))) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

void *ItemRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList ItemRowAccessible::actionNames() const
{
    if (!isValid() || !m_index.flags().testFlag(Qt::ItemIsEnabled))
        return {};
    QStringList names{pressAction(), setFocusAction()};
    if (const auto *more = dynamic_cast<const ItemRowActions *>(m_view.data()))
        names << more->rowActionNames(m_index);
    return names;
}

void ItemRowAccessible::doAction(const QString &actionName)
{
    if (!isValid() || !m_index.flags().testFlag(Qt::ItemIsEnabled))
        return;
    if (actionName == setFocusAction()) {
        m_view->setFocus(Qt::OtherFocusReason);
        m_view->setCurrentIndex(m_index);
    } else if (actionName == pressAction()) {
        m_view->setCurrentIndex(m_index);
        // What a click on the row does: the view's users act on clicked().
        emit m_view->clicked(m_index);
    } else if (auto *more = dynamic_cast<ItemRowActions *>(m_view.data());
               more && more->rowActionNames(m_index).contains(actionName)) {
        more->doRowAction(actionName, m_index);
    }
}

QStringList ItemRowAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Return")};
    if (const auto *more = dynamic_cast<const ItemRowActions *>(m_view.data()))
        return more->rowActionKeys(actionName);
    return {};
}
