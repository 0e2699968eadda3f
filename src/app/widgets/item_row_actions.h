#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>

// Actions that the rows of an item list offer screen readers besides their press action (a
// brief card's 朗读). A view that implements this interface has them on every row that
// ItemRowAccessible presents.
class ItemRowActions
{
public:
    virtual ~ItemRowActions() = default;

    // The names of the row's further actions, as a screen reader lists them.
    virtual QStringList rowActionNames(const QModelIndex &row) const = 0;
    virtual void doRowAction(const QString &name, const QModelIndex &row) = 0;
    // The key that does the same on the current row.
    virtual QStringList rowActionKeys(const QString &name) const = 0;
};
