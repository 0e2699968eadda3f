#pragma once

class QApplication;

namespace engine {

// The toolkit's application object of a Windows process, made by the engine because the host
// does not know the toolkit. Made with the first engine and destroyed with the last one;
// plug-ins are loaded only from the "plugins" folder beside the executable.
class WindowsApplication final
{
public:
    // True when the application object is there (made now or before).
    static bool acquire();
    static void release();
};

} // namespace engine
