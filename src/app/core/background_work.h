#pragma once

#include "core/signal_or_destroyed.h"

#include <qcoro/qcorotask.h>

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on Qt's thread pool and resumes the awaiting coroutine with the result, or
// rethrows what `work` threw, through `context`: on its thread, and only while it exists.
// Should `context` be destroyed first, the coroutine resumes right then, with none, and what
// the work makes later reaches nobody. For conversions long enough to stop the window (reading a
// brief of thousands of items); `work` must own everything it reads.
template<typename Work>
QCoro::Task<std::optional<std::invoke_result_t<Work>>> inBackground(QObject &context, Work work)
{
    using Result = std::invoke_result_t<Work>;
    // Shared with the pool's thread, which fills it before the future finishes.
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    auto *watcher = new QFutureWatcher<void>(&context);
    // Reports through the event loop of the context's thread, so the awaiter below is in
    // place first however soon the work ends.
    watcher->setFuture(QtConcurrent::run([outcome, work = std::move(work)]() mutable {
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
    }));
    if (!co_await SignalOrDestroyed(watcher, &QFutureWatcherBase::finished))
        co_return std::nullopt;
    watcher->deleteLater();
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    co_return std::move(outcome->value);
}
