#pragma once

#include "core/tidewell_exception.h"

#include <qcoro/qcorotask.h>

#include <QLoggingCategory>

namespace detached_tasks {

inline const QLoggingCategory &category()
{
    static const QLoggingCategory tasks("tidewell.tasks");
    return tasks;
}

} // namespace detached_tasks

// Runs an operation that nobody awaits (a click handler's). Operations show their own
// failures; whatever still escapes is a fault of the program: it must not vanish into an
// unawaited task, so it ends here, with a warning naming it (text forms hold no secrets).
inline QCoro::Task<void> detached(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(detached_tasks::category).noquote() << "a task nobody awaited failed:" << errorTextForm(error);
    } catch (...) {
        qCWarning(detached_tasks::category) << "a task nobody awaited failed with an unknown exception";
    }
}
