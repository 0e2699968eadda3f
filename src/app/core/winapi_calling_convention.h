#pragma once

// The calling convention of Win32 functions, for tables of them written without <windows.h>;
// empty where the tables are only filled by tests (Linux).
#ifdef _WIN32
#define TIDEWELL_WINAPI __stdcall
#else
#define TIDEWELL_WINAPI
#endif
