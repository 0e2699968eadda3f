#pragma once

// Win32 functions the program calls are looked up by name in the system folder's DLL, never in
// one of the same name beside the program, in the current folder or on the path. Win32 only.
#include <windows.h>

namespace SystemLibrary {

// The system folder's `library`, loaded on each call's first use of it and kept for the
// process (the loader counts the loads); nullptr when it cannot be loaded.
inline HMODULE load(const wchar_t *library)
{
    return LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A function of the system folder's `library`, by name; nullptr when either is missing.
template<typename Function>
Function function(const wchar_t *library, const char *name)
{
    const HMODULE module = load(library);
    if (module == nullptr)
        return nullptr;
    // Through a plain function pointer type, which every function pointer converts to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace SystemLibrary
