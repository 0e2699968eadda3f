#pragma once

#include <cstdint>

// The title bar of the program's window in the look in force, which the user may have chosen
// apart from the system's.
namespace WindowsTitleBar {

// Gives the title bar of the top-level window that holds `nativeWindow` (a window id of the
// toolkit) the dark look or the light one. Does nothing where the system has no such title bar
// (Linux, Windows before 10). Never throws.
void setDark(std::uintptr_t nativeWindow, bool dark);

} // namespace WindowsTitleBar
