#include "platform/windows_command_line.h"

#include <stdexcept>

std::string WindowsCommandLine::quoteArgument(std::string_view argument)
{
    // Blanks and tabs split arguments; a quote or a newline would be taken apart as well.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);

    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // 2n backslashes + \" give n backslashes and a literal quote.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote must not escape it.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::string WindowsCommandLine::build(std::string_view program, const std::vector<std::string> &arguments)
{
    // The program name is split off by the next quote alone, backslashes included.
    if (program.find('"') != std::string_view::npos)
        throw std::invalid_argument("a program name cannot contain a double quote");
    std::string line = '"' + std::string(program) + '"';
    for (const std::string &argument : arguments) {
        line += ' ';
        line += quoteArgument(argument);
    }
    return line;
}
