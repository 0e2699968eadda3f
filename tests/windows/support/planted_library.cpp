// An empty DLL, copied as crypt32.dll beside a test program: the copy a loader that searches
// the program's folder would take in place of the system's.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
