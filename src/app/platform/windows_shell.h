#pragma once

#include "platform/external_url.h"

#include <string>
#include <string_view>
#include <vector>

// The program that hands a web address to the desktop's default browser, and the arguments
// that go before the address.
struct ExternalLauncher
{
    std::string program;
    std::vector<std::string> leadingArguments;
};

// rundll32.exe url.dll,FileProtocolHandler on Windows (by its full path in the system folder),
// xdg-open on Linux.
ExternalLauncher defaultExternalLauncher();

// Only http and https addresses with a host are ever handed to the shell.
inline bool isSafeExternalUrl(std::string_view text)
{
    return ExternalUrl::isSafe(text);
}

// Starts the launcher with the trimmed address as its last argument. True once the process
// has started; false for an unsafe text (nothing is started) or when the launcher cannot be
// started. Never throws.
bool openExternal(std::string_view text);
bool openExternal(const ExternalLauncher &launcher, std::string_view text);
