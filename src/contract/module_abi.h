#pragma once

/* The contract between the engine and an application module (data/app.so).
 *
 * The engine loads the module with the toolkit's application object already in place, resolves
 * the entry by name (TIDEWELL_MODULE_DEFAULT_ENTRY unless the project names another one) and
 * calls it once on the UI thread. The entry builds the module's user interface and hands back
 * its root widget (a QWidget *, unparented); the engine puts it into its view and owns it from
 * then on. The module is never unloaded while the process runs: its widgets and meta-objects
 * would outlive the code behind them.
 *
 * Plain C so that the contract does not depend on a C++ ABI beyond the widget pointer itself. */

#ifdef __cplusplus
extern "C" {
#endif

#define TIDEWELL_MODULE_ABI_VERSION 1u
#define TIDEWELL_MODULE_DEFAULT_ENTRY "tidewell_module_entry"

/* Windows: the registered window message (RegisterWindowMessageA) that the engine posts to the
 * module's window when the host's window hears that the light or dark app setting changed
 * (WM_SETTINGCHANGE "ImmersiveColorSet"). The toolkit itself is not told: it would put the
 * system's colours over the program's own look. */
#define TIDEWELL_MODULE_APP_THEME_MESSAGE "TidewellAppThemeChanged"

typedef struct TidewellModuleContext TidewellModuleContext;

struct TidewellModuleContext
{
    /* TIDEWELL_MODULE_ABI_VERSION of the engine; a module built for another version fails. */
    unsigned abiVersion;

    /* The entry-point arguments: UTF-8, NUL-terminated, without the program name. */
    int argumentCount;
    const char *const *arguments;

    /* Absolute UTF-8 paths of the project's asset folder and ICU data file. They need not
     * exist. */
    const char *assetsPath;
    const char *icuDataPath;

    /* Lets the entry say why it fails (UTF-8, copied by the engine) before it returns NULL. */
    void (*reportFailure)(const TidewellModuleContext *context, const char *reason);
    void *engineData;
};

/* Returns the root widget, or NULL when the module cannot start. Must not throw. Every pointer
 * in the context is valid only during the call. A module that finds its program running already
 * (one program per user and data folder) hands over to that one and ends the process with exit
 * code 0 instead of returning. */
typedef void *(*TidewellModuleEntry)(const TidewellModuleContext *context);

#ifdef __cplusplus
}
#endif
