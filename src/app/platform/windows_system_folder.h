#pragma once

#include <string>
#include <string_view>

// Full paths below the Windows system folder (GetSystemDirectoryW), for the programs this
// application starts: the system folder is the one place nobody but an administrator can put
// a program, unlike the current folder or the folders on PATH. Windows build only.
class WindowsSystemFolder final
{
public:
    // The UTF-8 full path of relativePath (e.g. "rundll32.exe") in the system folder, or the
    // empty text when the folder cannot be read. Never throws.
    static std::string program(std::string_view relativePath) noexcept;
};
