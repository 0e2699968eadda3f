#pragma once

#include <qcoro/qcorotask.h>

#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a task to its end from an ordinary test slot, in a nested event loop (fine in tests),
// and rethrows what it raised. (QCoro::waitFor would never return from a task that throws.)
template<typename T>
T await(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Runs a task that is expected to fail and gives the exception of type E it raised; none
// when it succeeded. Exceptions of other types propagate and fail the test.
template<typename E, typename T>
std::optional<E> awaitFailure(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}
