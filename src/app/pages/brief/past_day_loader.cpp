#include "pages/brief/past_day_loader.h"

#include "api/backend_api.h"
#include "api/network_exception.h"
#include "api/unknown_outcome_exception.h"
#include "core/tidewell_exception.h"
#include "models/brief_day.h"

#include <QPointer>

PastDayLoader::PastDayLoader(BackendApi &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{}

namespace {

// Whether a failure means the backend was not reached (no network, no answer in time), so that
// a stored copy may stand in; not when it answered, however badly.
bool unreachable(const std::exception &error)
{
    return dynamic_cast<const NetworkException *>(&error) && !dynamic_cast<const UnknownOutcomeException *>(&error);
}

} // namespace

QCoro::Task<void> PastDayLoader::load(QString date)
{
    QPointer<PastDayLoader> self(this);
    m_viewedDate = date;
    m_brief.reset();
    m_loading = true;
    m_error.reset();
    m_stored.reset();
    emit changed();

    const AccountKey account = m_api.accountKey();
    std::optional<DailyBrief> brief;
    QString failure;
    bool fromStore = false;
    try {
        brief = co_await m_api.fetchBrief(date);
    } catch (const std::exception &error) {
        failure = errorTextForm(error);
        fromStore = unreachable(error);
    }
    // Only a reply for the day still viewed, by a loader still there, is kept.
    if (!self || m_viewedDate != date)
        co_return;
    std::optional<StoredBrief> stored;
    const std::optional<QDate> day = BriefDay::parse(date);
    if (brief && account == m_api.accountKey()) {
        m_api.offline().keep(account, *brief, false);
    } else if (!brief && fromStore && day && !account.isEmpty()) {
        QCoro::Task<std::optional<StoredBrief>> reading = m_api.offline().day(account, *day);
        stored = co_await std::move(reading);
        if (!self || m_viewedDate != date)
            co_return;
        if (account != m_api.accountKey())
            stored.reset();
    }
    m_loading = false;
    if (brief) {
        m_brief = std::move(brief);
    } else if (stored) {
        m_brief = std::move(stored->brief);
        m_stored = StoredCopy{stored->fetchedAt, false};
    } else {
        m_error = failure;
    }
    emit changed();
}

bool PastDayLoader::clear()
{
    if (!m_viewedDate)
        return false;
    m_viewedDate.reset();
    m_brief.reset();
    m_error.reset();
    m_stored.reset();
    m_loading = false;
    emit changed();
    return true;
}
