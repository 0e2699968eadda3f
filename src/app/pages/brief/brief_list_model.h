#pragma once

#include "models/brief_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The rows of the brief list: row 0 is the lead row (the brief header, or the line saying
// that nothing matched), rows from 1 the shown items, in order. Item rows hand their item
// under BriefItemRole as a `const BriefItem *`, valid until the next setContent.
class BriefListModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kLeadRow = 0;

    explicit BriefListModel(QObject *parent = nullptr);

    // Shows the items of `items` at the positions `shown`, in that order. Returns whether the
    // rows changed; showing the same list (shared, not merely equal) and positions again
    // changes nothing, so views keep their scroll position and the lead row its widget.
    bool setContent(const QList<BriefItem> &items, const QList<qsizetype> &shown);
    // The text of the lead row, for screen readers and as its display text.
    void setLeadText(const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The item of a row; null for the lead row and rows out of range.
    const BriefItem *itemAt(int row) const;
    // The row of the shown item with this id; -1 when none is shown (or the id is empty).
    int rowOf(const QString &itemId) const;
    qsizetype shownCount() const { return m_shown.size(); }

private:
    QList<BriefItem> m_items;
    QList<qsizetype> m_shown;
    QString m_leadText;
};
