#pragma once

#include "api/user_settings.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <functional>
#include <optional>

// Keeps the preferences on screen and the backend's in step. At most one save is in flight,
// even across a reset; changes made meanwhile wait and go out together in the next one. What is
// shown is always the backend's last confirmed preferences with the save in flight and the
// waiting changes on top; a failed save drops its changes, so the screen goes back to what the
// backend holds.
class PreferenceSaver final : public QObject
{
    Q_OBJECT

public:
    using Send = std::function<QCoro::Task<UserSettings>(PreferenceChanges)>;

    explicit PreferenceSaver(Send send, QObject *parent = nullptr);

    // Freshly loaded preferences (or none): waiting changes are dropped and the answer of a
    // save in flight no longer applies (it was made for what was loaded before). That save may
    // still reach the backend: changes made from now on go out once it has ended.
    void reset(std::optional<UserSettings> loaded);
    // Shows the changes at once and saves them.
    void change(const PreferenceChanges &changes);

    const std::optional<UserSettings> &shown() const { return m_shown; }
    // A save is in flight (perhaps one made before a reset).
    bool isSaving() const { return m_sending; }

signals:
    void shownChanged();
    // A save failed with this error (its text form); its changes are no longer shown.
    void failed(const QString &error);
    // A save's answer has been dealt with: applied, rolled back, or dropped after a reset.
    void answered();

private:
    QCoro::Task<void> sendWaiting();
    void updateShown();

    Send m_send;
    std::optional<UserSettings> m_confirmed;
    std::optional<PreferenceChanges> m_inFlight; // shown: the save in flight since the last reset
    bool m_sending = false;
    PreferenceChanges m_waiting;
    std::optional<UserSettings> m_shown;
    quint64 m_generation = 0; // counts resets
};
