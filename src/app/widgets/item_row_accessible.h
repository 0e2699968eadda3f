#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

// One row of an item list as screen readers see it: a list item named by the row's
// Qt::AccessibleTextRole (else its display text), described by Qt::AccessibleDescriptionRole.
// Its press action does what a click on the row does; it is focused only while the list has
// the keyboard focus on it. A view that implements ItemRowActions adds its rows' further actions.
class ItemRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ItemRowAccessible(QAbstractItemView *view, const QModelIndex &index);

    const QPersistentModelIndex &index() const { return m_index; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};
