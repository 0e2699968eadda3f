#include "system_font_configuration.h"

namespace engine {

void reloadSystemFontConfiguration()
{
    // Windows keeps no configuration of its own to reload: the toolkit's font database asks
    // the system afresh once it has been dropped.
}

} // namespace engine
