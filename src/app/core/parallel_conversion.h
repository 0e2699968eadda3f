#pragma once

#include <QList>

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <thread>
#include <vector>

// Converts a list element by element, spreading a long list over the processor's cores and
// keeping the order. A short list is converted on the calling thread: starting a thread costs
// more than converting a few hundred records.
//
// The threads take the list in chunks, in order, from a shared counter rather than in fixed
// shares: a thread that the system holds back leaves the rest of the list to the others.
//
// `convert` is called from several threads at once, so it may only read shared data (implicitly
// shared Qt containers are safe to read concurrently). When conversions throw, the failure of
// the earliest element in list order is rethrown, after every chunk has been converted.
class ParallelConversion final
{
public:
    static constexpr qsizetype defaultMinimumPerThread = 1000;
    static constexpr unsigned maximumThreads = 4;
    // A thread's share of the minimum length is cut into this many chunks.
    static constexpr qsizetype chunksPerThreadShare = 4;

    // How many threads convert a list of `count` elements.
    static unsigned threadsFor(qsizetype count, qsizetype minimumPerThread = defaultMinimumPerThread)
    {
        const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, maximumThreads);
        const qsizetype byLength = std::max<qsizetype>(count / std::max<qsizetype>(minimumPerThread, 1), 1);
        return unsigned(std::min<qsizetype>(cores, byLength));
    }

    template<typename Out, typename In, typename Convert>
    static QList<Out> map(const QList<In> &inputs, Convert convert,
                          qsizetype minimumPerThread = defaultMinimumPerThread)
    {
        const qsizetype count = inputs.size();
        const unsigned threads = threadsFor(count, minimumPerThread);
        QList<Out> outputs;
        if (threads == 1) {
            outputs.reserve(count);
            for (const In &input : inputs)
                outputs.append(convert(input));
            return outputs;
        }

        // Every thread writes its own slots of a list that is already full size, so the list
        // itself is never touched from two threads. A chunk stops at its first failure.
        outputs.resize(count);
        Out *const out = outputs.data();
        const In *const in = inputs.constData();
        const qsizetype chunkSize = std::max<qsizetype>(minimumPerThread / chunksPerThreadShare, 1);
        const qsizetype chunkCount = (count + chunkSize - 1) / chunkSize;
        std::atomic<qsizetype> nextChunk = 0;
        std::vector<std::exception_ptr> failures(static_cast<std::size_t>(chunkCount));
        const auto convertChunks = [&] {
            for (qsizetype chunk = nextChunk++; chunk < chunkCount; chunk = nextChunk++) {
                const qsizetype end = std::min(count, (chunk + 1) * chunkSize);
                try {
                    for (qsizetype i = chunk * chunkSize; i < end; ++i)
                        out[i] = convert(in[i]);
                } catch (...) {
                    failures[static_cast<std::size_t>(chunk)] = std::current_exception();
                }
            }
        };

        std::vector<std::future<void>> others;
        others.reserve(threads - 1);
        for (unsigned thread = 1; thread < threads; ++thread)
            others.push_back(std::async(std::launch::async, convertChunks));
        convertChunks();
        for (std::future<void> &other : others)
            other.get();
        for (const std::exception_ptr &failure : failures) {
            if (failure)
                std::rethrow_exception(failure);
        }
        return outputs;
    }
};
