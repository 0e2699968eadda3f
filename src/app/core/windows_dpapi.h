#pragma once

#include <optional>
#include <string>
#include <string_view>

// Protection of a text for the current user. On Windows this is the system's per-user data
// protection (DPAPI); elsewhere an equivalent tied to the user's own key file.
// Standard C++ only: the Windows build compiles this without Qt.
class WindowsDpapi final
{
public:
    // The Base64 text of the protected UTF-8 bytes, or none (empty input or any failure).
    static std::optional<std::string> protect(std::string_view utf8Text) noexcept;

    // The UTF-8 text that protect() was given, or none (empty or non-Base64 input, data
    // protected for another user or machine, a result that is not well-formed UTF-8, any failure).
    static std::optional<std::string> unprotect(std::string_view base64Text) noexcept;
};
