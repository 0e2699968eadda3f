#pragma once

// What the widget benchmarks share: the process's resident memory, and a main that runs the
// benchmarks in a themed application on the offscreen platform (unless QT_QPA_PLATFORM says
// otherwise).

#include "resident_memory.h"
#include "style/theme.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
