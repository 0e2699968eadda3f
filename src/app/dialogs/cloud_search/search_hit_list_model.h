#pragma once

#include "models/search_hit.h"

#include <QAbstractListModel>
#include <QList>

// The hits the cloud search shows, in arrival order; new pages are appended, so the rows
// already shown keep their place and nothing is measured again.
class SearchHitListModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    // The text below the title: the meta line (source and date), a line break and the summary.
    static constexpr int DetailRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void append(const QList<SearchHit> &hits);
    void clear();
    const SearchHit *hitAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The title, or "（无标题）".
    static QString titleOf(const SearchHit &hit);
    // The non-empty ones of source name and date, joined with " · ", then a line break and
    // the summary; only the summary when both are empty.
    static QString detailOf(const SearchHit &hit);

private:
    QList<SearchHit> m_hits;
};
