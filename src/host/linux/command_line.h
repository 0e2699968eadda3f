#pragma once

#include <string>
#include <vector>

// The process's arguments without the program name, as UTF-8. Linux hands programs bytes; the
// desktop convention (and the toolkit's) is that they are UTF-8 already. An argument that is
// not valid UTF-8 becomes an empty text but keeps its place.
std::vector<std::string> CommandLineArguments(int argc, const char *const *argv);

// The text itself when it is valid UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), else an empty text; a null pointer gives an empty text.
std::string ToUtf8(const char *text);
