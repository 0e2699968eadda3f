#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64 of RFC 4648 (standard alphabet, '=' padding). Standard C++ only, so the Windows-only
// code shares it.
class Base64 final
{
public:
    static std::string encode(std::string_view bytes);

    // Strict: the length must be a multiple of four, padding only at the end, no white space,
    // and the unused bits of the last group must be zero. Anything else gives none.
    static std::optional<std::string> decode(std::string_view text);
};
