#pragma once

#include <QList>

#include <algorithm>
#include <exception>
#include <future>
#include <thread>
#include <vector>

// Converts a list element by element, spreading a long list over the processor's cores and
// keeping the order. A short list is converted on the calling thread: starting a thread costs
// more than converting a few hundred records.
//
// `convert` is called from several threads at once, so it may only read shared data (implicitly
// shared Qt containers are safe to read concurrently). When conversions throw, the failure of
// the earliest element in list order is rethrown, after every part has finished.
class ParallelConversion final
{
public:
    static constexpr qsizetype defaultMinimumPerThread = 1000;
    static constexpr unsigned maximumThreads = 4;

    // How many parts a list of `count` elements is cut into.
    static unsigned partsFor(qsizetype count, qsizetype minimumPerThread = defaultMinimumPerThread)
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
        const unsigned parts = partsFor(count, minimumPerThread);
        QList<Out> outputs;
        if (parts == 1) {
            outputs.reserve(count);
            for (const In &input : inputs)
                outputs.append(convert(input));
            return outputs;
        }

        // Every part writes its own slots of a list that is already full size, so the list
        // itself is never touched from two threads.
        outputs.resize(count);
        Out *const out = outputs.data();
        const In *const in = inputs.constData();
        const auto convertPart = [&](unsigned part) {
            const qsizetype begin = count * part / parts;
            const qsizetype end = count * (part + 1) / parts;
            for (qsizetype i = begin; i < end; ++i)
                out[i] = convert(in[i]);
        };

        std::vector<std::future<void>> others;
        others.reserve(parts - 1);
        for (unsigned part = 1; part < parts; ++part)
            others.push_back(std::async(std::launch::async, convertPart, part));

        std::exception_ptr failure;
        try {
            convertPart(0);
        } catch (...) {
            failure = std::current_exception();
        }
        for (std::future<void> &other : others) {
            try {
                other.get();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return outputs;
    }
};
