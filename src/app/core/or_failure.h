#pragma once

#include "core/tidewell_exception.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

// Awaits `task`; a failure gives none and, when it is the first of a group of tasks awaited
// together, leaves its text form in `firstFailure`. `firstFailure` must outlive the task.
template<typename V>
QCoro::Task<std::optional<V>> orFailure(QCoro::Task<V> task, std::optional<QString> &firstFailure)
{
    try {
        V value = co_await std::move(task);
        co_return std::optional<V>(std::move(value));
    } catch (const std::exception &error) {
        if (!firstFailure)
            firstFailure = errorTextForm(error);
    }
    co_return std::nullopt;
}
