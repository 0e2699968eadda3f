#pragma once

#include "models/daily_brief.h"
#include "models/stored_copy.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include <optional>

class BackendApi;

// The past day the brief page shows instead of today: which day, its brief once loaded, or the
// text form of why it failed. Of overlapping loads only the reply for the day still viewed is
// kept; a load still running when the page goes back to today is dropped.
//
// Every brief loaded is kept in the account's local store; when the backend cannot be reached
// (no network, no answer in time; not when it answers with an error), a day kept before is
// shown from there instead of the failure, marked as a stored copy.
class PastDayLoader final : public QObject
{
    Q_OBJECT

public:
    explicit PastDayLoader(BackendApi &api, QObject *parent = nullptr);

    QCoro::Task<void> load(QString date);
    // Back to today; false when no past day was viewed.
    bool clear();

    const std::optional<QString> &viewedDate() const { return m_viewedDate; }
    const std::optional<DailyBrief> &brief() const { return m_brief; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    // Set while the brief is the local store's copy.
    const std::optional<StoredCopy> &storedCopy() const { return m_stored; }

signals:
    void changed();

private:
    BackendApi &m_api;
    std::optional<QString> m_viewedDate;
    std::optional<DailyBrief> m_brief;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<StoredCopy> m_stored;
};
