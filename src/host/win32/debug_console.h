#pragma once

// Opens a console of its own for a process started under a debugger, and points the
// standard streams (and the engine's) at it.
void OpenDebugConsole();
