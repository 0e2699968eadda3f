// A loadable module that lacks the entry.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int tidewell_something_else()
{
    return 1;
}
