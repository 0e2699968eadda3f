#pragma once

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on Qt's thread pool and resumes the awaiting coroutine on its own thread with the
// result, or rethrows there what `work` threw. For conversions long enough to stop the window
// (reading a brief of thousands of items); `work` must own everything it reads.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work>> inBackground(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // Shared with the pool's thread, which fills it before the future finishes.
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    QFuture<void> running = QtConcurrent::run([outcome, work = std::move(work)]() mutable {
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
    });
    co_await running;
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    Result result = std::move(*outcome->value);
    co_return result;
}
