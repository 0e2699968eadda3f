#include "dialogs/cloud_search/search_hit_list_model.h"

#include "dialogs/cloud_search/cloud_search_texts.h"

namespace T = CloudSearchTexts;

void SearchHitListModel::append(const QList<SearchHit> &hits)
{
    if (hits.isEmpty())
        return;
    const int first = int(m_hits.size());
    beginInsertRows(QModelIndex(), first, first + int(hits.size()) - 1);
    m_hits.append(hits);
    endInsertRows();
}

void SearchHitListModel::clear()
{
    beginResetModel();
    m_hits.clear();
    endResetModel();
}

const SearchHit *SearchHitListModel::hitAt(int row) const
{
    return row >= 0 && row < m_hits.size() ? &m_hits.at(row) : nullptr;
}

int SearchHitListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant SearchHitListModel::data(const QModelIndex &index, int role) const
{
    const SearchHit *hit = hitAt(index.row());
    if (!hit)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return titleOf(*hit);
    case DetailRole:
        return detailOf(*hit);
    case Qt::AccessibleDescriptionRole:
        return detailOf(*hit).split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral("，"));
    case Qt::ToolTipRole:
        return T::openTip;
    default:
        return {};
    }
}

QString SearchHitListModel::titleOf(const SearchHit &hit)
{
    return hit.title().isEmpty() ? T::untitled : hit.title();
}

QString SearchHitListModel::detailOf(const SearchHit &hit)
{
    QStringList meta;
    if (!hit.sourceName().isEmpty())
        meta.append(hit.sourceName());
    if (const QString date = hit.displayDate(); !date.isEmpty())
        meta.append(date);
    if (meta.isEmpty())
        return hit.summary();
    return meta.join(T::metaSeparator) + u'\n' + hit.summary();
}
