#include "system_font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace engine {

void reloadSystemFontConfiguration()
{
    // Asked explicitly, so fontconfig reloads its configuration and folders at once (its own
    // up-to-date check waits out a rescan interval and sees changes only to the second).
    FcInitReinitialize();
}

} // namespace engine
