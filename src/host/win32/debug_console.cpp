#include "debug_console.h"

#include "engine/engine_api.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    if (std::freopen("CONOUT$", "w", stdout) == nullptr)
        _dup2(_fileno(stdout), 1);
    if (std::freopen("CONOUT$", "w", stderr) == nullptr)
        _dup2(_fileno(stdout), 2);
    // The C++ streams follow the reopened C streams.
    std::ios::sync_with_stdio();
    engine::ResyncOutputStreams();
}
