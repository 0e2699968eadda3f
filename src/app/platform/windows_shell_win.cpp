#include "platform/windows_shell.h"

#include "platform/windows_system_folder.h"

ExternalLauncher defaultExternalLauncher()
{
    // The shell's URL protocol handler passes the address to the default browser. Started by
    // its full path, so a rundll32.exe planted in the current folder or on PATH never runs.
    return {WindowsSystemFolder::program("rundll32.exe"), {"url.dll,FileProtocolHandler"}};
}
