#pragma once

#include <cstdint>

// Bringing the program's window to the front when the user starts the program a second time.
namespace WindowFront {

// Restores (when minimised) and activates the top-level window that holds `nativeWindow` (a
// window id of the toolkit). Never throws.
void raise(std::uintptr_t nativeWindow);

// Called by the second start before it asks the first one to come forward: Windows gives the
// foreground only to a program that the foreground one allows. Does nothing elsewhere.
void allowRunningProgramToComeForward();

} // namespace WindowFront
