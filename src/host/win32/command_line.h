#pragma once

#include <string>
#include <vector>

// The process's arguments without the program name, as UTF-8. An argument that is not valid
// UTF-16 (a lone surrogate) becomes an empty text but keeps its place.
std::vector<std::string> CommandLineArguments();

// UTF-16 to UTF-8. Null gives an empty text, input beyond 32767 units is cut, and invalid
// UTF-16 gives an empty text.
std::string ToUtf8(const wchar_t *utf16);
