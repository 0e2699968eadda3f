#include "platform/windows_shell.h"

ExternalLauncher defaultExternalLauncher()
{
    // The shell's URL protocol handler passes the address to the default browser.
    return {"rundll32.exe", {"url.dll,FileProtocolHandler"}};
}
