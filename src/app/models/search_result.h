#pragma once

#include "models/search_hit.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// One page of cloud search results. Immutable.
class SearchResult final
{
public:
    // Hits the backend is asked for per page; a page this full counts as "more may follow"
    // when the backend does not say.
    static constexpr qint64 pageSize = 20;

    struct Changes
    {
        std::optional<QList<SearchHit>> hits = {};
        std::optional<qint64> total = {};
        std::optional<bool> truncated = {};
    };

    SearchResult() = default;
    SearchResult(QList<SearchHit> hits, qint64 total, bool truncated)
        : m_hits(std::move(hits))
        , m_total(total)
        , m_truncated(truncated)
    {}

    // Reads the `data` of a search answer requested at `requestedOffset`. Throws
    // FormatException when a key holds a value of the wrong JSON type.
    static SearchResult fromJson(const QJsonObject &json, qint64 requestedOffset);
    QJsonObject toJson() const;
    SearchResult copyWith(const Changes &changes) const;

    const QList<SearchHit> &hits() const { return m_hits; }
    qint64 total() const { return m_total; }
    bool truncated() const { return m_truncated; }

    bool operator==(const SearchResult &) const = default;

private:
    QList<SearchHit> m_hits;
    qint64 m_total = 0;
    bool m_truncated = false;
};
