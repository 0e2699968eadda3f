#pragma once

#include <string_view>

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut-off sequences. Standard C++ only, so the Windows-only code shares it.
class StrictUtf8 final
{
public:
    static bool isValid(std::string_view bytes);
};
