// Entry points of the application module. The engine resolves these by name after loading
// data/app.so.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char *tidewell_module_version()
{
    return "0.7.39";
}
