#include "widgets/item_list_accessible.h"

#include "widgets/accessible_factory.h"
#include "widgets/item_row_accessible.h"

#include <QAbstractItemView>

namespace {

constexpr char kMarker[] = "tidewellPressableRows";

} // namespace

void ItemListAccessible::install(QAbstractItemView *view)
{
    installAccessibleFactory<QAbstractItemView, ItemListAccessible, kMarker>();
    view->setProperty(kMarker, true);
    // An interface made before (naming the view makes one) is replaced by this one.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(view);
    if (existing && !dynamic_cast<ItemListAccessible *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

ItemListAccessible::ItemListAccessible(QAbstractItemView *view)
    : QAccessibleWidget(view, QAccessible::List)
{}

ItemListAccessible::~ItemListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView *ItemListAccessible::view() const
{
    return static_cast<QAbstractItemView *>(widget());
}

int ItemListAccessible::childCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface *ItemListAccessible::child(int index) const
{
    const QAbstractItemModel *model = view()->model();
    if (!model || index < 0 || index >= childCount())
        return nullptr;
    const QModelIndex modelIndex = model->index(index, 0, view()->rootIndex());
    if (auto found = m_rows.constFind(index); found != m_rows.cend()) {
        auto *row = static_cast<ItemRowAccessible *>(QAccessible::accessibleInterface(*found));
        if (row && row->isValid() && row->index() == modelIndex)
            return row;
        // The model has changed under the row since it was made.
        QAccessible::deleteAccessibleInterface(*found);
        m_rows.erase(found);
    }
    auto *row = new ItemRowAccessible(view(), modelIndex);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ItemListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    const auto *row = static_cast<const ItemRowAccessible *>(child);
    return row->isValid() ? row->index().row() : -1;
}

QAccessibleInterface *ItemListAccessible::childAt(int x, int y) const
{
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(inViewport);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *ItemListAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    if (!view()->hasFocus() || !current.isValid())
        return nullptr;
    return child(current.row());
}

QAccessible::State ItemListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The keyboard lands on a row, so the current row carries the focus, not the list.
    if (view()->currentIndex().isValid())
        state.focused = false;
    return state;
}
