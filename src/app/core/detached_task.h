#pragma once

#include <qcoro/qcorotask.h>

// Runs an operation that nobody awaits (a click handler's). Operations show their own
// failures; whatever still escapes must not vanish into an unawaited task, so it ends here.
inline QCoro::Task<void> detached(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}
