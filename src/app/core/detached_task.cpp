#include "core/detached_task.h"

#include "core/tidewell_exception.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(detachedTasks, "tidewell.tasks")

} // namespace

QCoro::Task<void> detached(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(detachedTasks).noquote() << "a task nobody awaited failed:" << errorTextForm(error);
    } catch (...) {
        qCWarning(detachedTasks) << "a task nobody awaited failed with an unknown exception";
    }
}
