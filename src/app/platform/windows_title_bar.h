#pragma once

#include "core/winapi_calling_convention.h"

#include <cstdint>

// The title bar of the program's window in the look in force, which the user may have chosen
// apart from the system's.
namespace WindowsTitleBar {

// The top-level window that holds `nativeWindow` (a window id of the toolkit), 0 where there
// is no such window of the system's (Linux). The program's window is the host's: it holds the
// toolkit's window only once the host has adopted it.
std::uintptr_t topLevelOf(std::uintptr_t nativeWindow);

// Gives the title bar of the top-level window that holds `nativeWindow` (a window id of the
// toolkit) the dark look or the light one. Does nothing where the system has no such title bar
// (Linux, Windows before 10). Never throws.
void setDark(std::uintptr_t nativeWindow, bool dark);

// The desktop window manager's DwmSetWindowAttribute, as setDark calls it.
using SetWindowAttribute = long(TIDEWELL_WINAPI *)(void *window, std::uint32_t attribute, const void *value,
                                                   std::uint32_t size);
// setDark with the attribute call given (Windows only; tests record the call).
void setDark(std::uintptr_t nativeWindow, bool dark, SetWindowAttribute setAttribute);

} // namespace WindowsTitleBar
