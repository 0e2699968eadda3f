#pragma once

#include <QAbstractItemDelegate>
#include <QPointer>

// The delegate of the brief list: the lead row (row 0) takes the height that its index
// widget needs at the list's width and paints nothing under it; the item rows are handed to
// the card delegate.
class BriefListDelegate final : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    // `cards` draws the item rows; it becomes a child of this delegate.
    explicit BriefListDelegate(QAbstractItemDelegate *cards, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    QAbstractItemDelegate *cards() const { return m_cards; }

private:
    QAbstractItemDelegate *m_cards;
};
