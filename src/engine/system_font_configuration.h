#pragma once

namespace engine {

// Makes the system's own font configuration current before the toolkit asks it again.
void reloadSystemFontConfiguration();

} // namespace engine
