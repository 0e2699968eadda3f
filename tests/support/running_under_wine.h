#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// True when this Windows program runs under Wine rather than on Windows: Wine's ntdll has a
// function Windows' lacks. For the few places where Wine is known to behave otherwise.
inline bool runningUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
