#pragma once

// What a Linux host needs beyond engine_api.h. On Windows the host owns the message loop and
// the top-level window through Win32; on Linux both belong to the toolkit the engine is built
// on, so the host reaches them through the engine and stays toolkit-free itself.
//
// Sizes and positions are physical pixels, as on Windows; the engine converts them to the
// toolkit's device-independent units with the device pixel ratio of the screen concerned.

#include "engine_api.h"

#include <functional>
#include <string>

namespace engine {

// The toolkit's application object, one per process. Make it before any other engine call
// (it may take toolkit options such as -platform out of argc/argv, which must outlive it) and
// destroy it after the last view controller and window are gone.
class Application;
Application *CreateApplication(int &argc, char **argv);
void DestroyApplication(Application *application);

// Runs the event loop until QuitEventLoop; gives the code passed to it.
int RunEventLoop(Application *application);
void QuitEventLoop(int exitCode);

// The screen nearest to a point of the desktop.
NativeMonitor MonitorFromPoint(int x, int y);

struct PixelSize
{
    int width = 0;
    int height = 0;
};

// A hidden top-level window. `onClosed` runs once when the user closes it (close box,
// window manager, Alt+F4); the window is gone afterwards and its pointer must be forgotten.
class TopLevelWindow;
TopLevelWindow *CreateTopLevelWindow(const std::string &titleUtf8, int x, int y, int width, int height,
                                     std::function<void()> onClosed);
PixelSize TopLevelWindowClientSize(TopLevelWindow *window);
// Shows the window normally; true if it was visible before.
bool ShowTopLevelWindow(TopLevelWindow *window);
// Makes the view fill the window's client area and gives it focus. `content` is what
// ViewControllerNativeWindow gave: on Linux a handle of the view, not an X window id.
void AttachContent(TopLevelWindow *window, NativeWindow content);
// Destroys the window without running `onClosed`.
void DestroyTopLevelWindow(TopLevelWindow *window);

} // namespace engine
