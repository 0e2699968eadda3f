#include "pages/settings/preference_saver.h"

#include "core/detached_task.h"
#include "core/tidewell_exception.h"

#include <QPointer>

PreferenceSaver::PreferenceSaver(Send send, QObject *parent)
    : QObject(parent)
    , m_send(std::move(send))
{}

void PreferenceSaver::reset(std::optional<UserSettings> loaded)
{
    ++m_generation;
    m_confirmed = std::move(loaded);
    m_inFlight.reset();
    m_waiting = {};
    updateShown();
}

void PreferenceSaver::change(const PreferenceChanges &changes)
{
    if (!m_confirmed || changes.isEmpty())
        return;
    m_waiting = m_waiting.then(changes);
    updateShown();
    if (!m_sending)
        detached(sendWaiting());
}

QCoro::Task<void> PreferenceSaver::sendWaiting()
{
    QPointer<PreferenceSaver> self(this);
    m_sending = true;
    while (!m_waiting.isEmpty()) {
        const quint64 generation = m_generation;
        const PreferenceChanges sending = std::exchange(m_waiting, {});
        m_inFlight = sending;
        std::optional<UserSettings> saved;
        QString failure;
        try {
            // Called apart from the co_await: GCC 12 destroys an aggregate argument made inside
            // a co_await expression twice.
            QCoro::Task<UserSettings> saving = m_send(sending);
            saved = co_await std::move(saving);
        } catch (const std::exception &error) {
            failure = errorTextForm(error);
        }
        if (!self)
            co_return;
        // After a reset (another account, a reload) the answer is not for what is shown; the
        // changes made since then go out now that it has ended.
        if (m_generation == generation) {
            m_inFlight.reset();
            if (saved)
                m_confirmed = std::move(saved);
            updateShown();
            if (!saved)
                emit failed(failure);
        }
        emit answered();
        if (!self)
            co_return;
    }
    m_sending = false;
}

void PreferenceSaver::updateShown()
{
    std::optional<UserSettings> shown = m_confirmed;
    if (shown && m_inFlight)
        shown = shown->copyWith(*m_inFlight);
    if (shown)
        shown = shown->copyWith(m_waiting);
    m_shown = std::move(shown);
    emit shownChanged();
}
