#include "platform/windows_shell.h"

ExternalLauncher defaultExternalLauncher()
{
    return {"xdg-open", {}};
}
