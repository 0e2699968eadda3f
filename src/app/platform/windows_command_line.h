#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command line a Windows child process receives: each argument quoted so that
// CommandLineToArgvW and the C runtime split it back into exactly the same texts.
// Standard C++ only; the texts are UTF-8 and converted to UTF-16 by the caller.
class WindowsCommandLine final
{
public:
    // An argument that needs no quotes comes back unchanged; otherwise it is put in double
    // quotes, with the backslashes that precede a quote (or the closing quote) doubled.
    static std::string quoteArgument(std::string_view argument);

    // The program in double quotes (a path with blanks is never split, and a program name
    // has no escapes), followed by each argument, quoted as above, separated by single blanks.
    // Throws std::invalid_argument for a program that contains a double quote, which no
    // Windows file name can.
    static std::string build(std::string_view program, const std::vector<std::string> &arguments);
};
