// A dwmapi.dll of our own for the host window's theme tests: loaded in place of the system's
// (WINEDLLOVERRIDES=dwmapi=n, the DLL beside the test program), it records the dark-mode
// attribute calls that Wine's would accept without any visible effect.
#include <windows.h>

#include <dwmapi.h>

namespace {

struct Call
{
    HWND window;
    DWORD attribute;
    BOOL value;
};

Call g_last{};
int g_count = 0;

} // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID data, DWORD size)
{
    g_last = {window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL *>(data) : -1};
    ++g_count;
    return S_OK;
}

extern "C" __declspec(dllexport) int tidewell_dwm_call_count()
{
    return g_count;
}

extern "C" __declspec(dllexport) void tidewell_dwm_last_call(HWND *window, DWORD *attribute, BOOL *value)
{
    *window = g_last.window;
    *attribute = g_last.attribute;
    *value = g_last.value;
}
