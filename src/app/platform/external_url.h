#pragma once

#include <string_view>

// Which texts may be handed to the desktop's web browser. Standard C++ only, shared by the
// Windows and the Linux build.
class ExternalUrl final
{
public:
    // The text without leading and trailing white space (ASCII and Unicode spaces, as a
    // person may paste them).
    static std::string_view trimmed(std::string_view text);

    // True only for an http or https address (scheme in any case) that names a host. The
    // trimmed text must parse as a URI reference with the generic syntax; non-ASCII letters
    // are accepted where an internationalised address has them. Anything that does not
    // parse is unsafe.
    static bool isSafe(std::string_view text);
};
