#include "pages/brief/past_day_loader.h"

#include "api/backend_api.h"
#include "core/tidewell_exception.h"

#include <QPointer>

PastDayLoader::PastDayLoader(BackendApi &api, QObject *parent) : QObject(parent), m_api(api) {}

QCoro::Task<void> PastDayLoader::load(QString date)
{
    QPointer<PastDayLoader> self(this);
    m_viewedDate = date;
    m_brief.reset();
    m_loading = true;
    m_error.reset();
    emit changed();

    std::optional<DailyBrief> brief;
    QString failure;
    try {
        brief = co_await m_api.fetchBrief(date);
    } catch (const std::exception &error) {
        failure = errorTextForm(error);
    }
    // Only a reply for the day still viewed, by a loader still there, is kept.
    if (!self || m_viewedDate != date)
        co_return;
    m_loading = false;
    if (brief)
        m_brief = std::move(brief);
    else
        m_error = failure;
    emit changed();
}

bool PastDayLoader::clear()
{
    if (!m_viewedDate)
        return false;
    m_viewedDate.reset();
    m_brief.reset();
    m_error.reset();
    m_loading = false;
    emit changed();
    return true;
}
