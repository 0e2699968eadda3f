#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QAbstractItemView;
class ItemRowAccessible;

// A list view whose rows are items a screen reader can press (open) as well as read: each
// row is an ItemRowAccessible. Rows that leave the model are dropped when next asked for.
class ItemListAccessible final : public QAccessibleWidget
{
public:
    // Gives `view` this interface instead of Qt's table of cells, whose rows can only be
    // selected.
    static void install(QAbstractItemView *view);

    explicit ItemListAccessible(QAbstractItemView *view);
    ~ItemListAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessible::State state() const override;

private:
    QAbstractItemView *view() const;

    mutable QHash<int, QAccessible::Id> m_rows;
};
