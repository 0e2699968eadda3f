// What the engine passes on to the toolkit's window of the host's setting broadcasts (see
// module_abi.h), seen before the toolkit handles it. Needs the toolkit (its native event
// filter); not part of the Windows lane.
#include "platform/system_setting_events.h"

#include "platform/system_color_scheme.h"

#include "module_abi.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <utility>

struct SystemSettingEvents::Filter final : QAbstractNativeEventFilter
{
    explicit Filter(std::function<void()> colorsChanged)
        : windowColorsChanged(std::move(colorsChanged))
    {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        static const UINT appThemeMessage = RegisterWindowMessageA(TIDEWELL_MODULE_APP_THEME_MESSAGE);
        if (appThemeMessage != 0 && msg->message == appThemeMessage)
            SystemColorScheme::systemSettingChanged();
        else if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && windowColorsChanged)
            windowColorsChanged();
        return false; // the toolkit goes on with them as well
    }

    std::function<void()> windowColorsChanged;
};

SystemSettingEvents::SystemSettingEvents(std::function<void()> windowColorsChanged)
    : m_filter(std::make_unique<Filter>(std::move(windowColorsChanged)))
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installNativeEventFilter(m_filter.get());
}

SystemSettingEvents::~SystemSettingEvents()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(m_filter.get());
}
