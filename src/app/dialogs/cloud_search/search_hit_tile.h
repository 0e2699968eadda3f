#pragma once

#include <QStyledItemDelegate>

// Paints one cloud-search hit as a list row: the title on one line, below it the meta line
// and the summary in at most two lines cut with an ellipsis, the open-in-browser picture at
// the end and a thin divider under the row. Every row has the same height, so appending a
// page lays out only the rows that arrive.
class SearchHitTile final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int detailLines = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QFont titleFont(const QFont &base);
    static QFont detailFont(const QFont &base);
    // The detail text as it is shown in a row of `width`, line by line.
    static QStringList shownDetailLines(const QString &detail, const QFont &base, int width);
};
