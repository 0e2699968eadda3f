#pragma once

#include <string>
#include <string_view>
#include <vector>

// Starts a program with an argument list, never through a command shell. Standard C++
// interface; one implementation per platform.
class ChildProcess final
{
public:
    enum class Mode {
        Normal, // an ordinary child of this process
        Detached, // no standard streams from this process; outlives it
    };

    // Windows: the program is a full path (anything else is refused), started without any
    // search. Linux: found by the normal executable search. The arguments are UTF-8. True once the process has started; false when it cannot be started. The child
    // is not waited for and its output is not read. Never throws.
    static bool start(std::string_view program, const std::vector<std::string> &arguments, Mode mode) noexcept;
};
