#pragma once

namespace engine {

// Every engine made by CreateEngine holds one use of the toolkit's application object and
// gives it up when it goes, whether its module started or not. On Windows the engine makes
// that object with the first use and destroys it with the last (WindowsApplication); on Linux
// the host owns it and this does nothing.
void releaseApplication();

} // namespace engine
