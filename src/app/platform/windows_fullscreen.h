#pragma once

// Switches the application's main window between its normal framed state and a borderless
// window that covers its whole monitor. The state is process-wide.
class WindowsFullscreen final
{
public:
    // Flips the window (on Windows: the foreground window) and gives the new state: true for
    // fullscreen. Without such a window nothing changes and the current state comes back.
    // On Windows an unresolvable system function passes its error on to the caller, and the
    // state stays as it was.
    static bool toggle();
};
