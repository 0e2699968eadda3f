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

namespace {

class SettingFilter final : public QAbstractNativeEventFilter
{
public:
    explicit SettingFilter(std::function<void()> windowColorsChanged)
        : m_windowColorsChanged(std::move(windowColorsChanged))
    {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        static const UINT appThemeMessage = RegisterWindowMessageA(TIDEWELL_MODULE_APP_THEME_MESSAGE);
        if (appThemeMessage != 0 && msg->message == appThemeMessage)
            SystemColorScheme::systemSettingChanged();
        else if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && m_windowColorsChanged)
            m_windowColorsChanged();
        return false; // the toolkit goes on with them as well
    }

private:
    std::function<void()> m_windowColorsChanged;
};

} // namespace

void SystemSettingEvents::watch(std::function<void()> windowColorsChanged)
{
    // Lives as long as the application object, which removes its filters when it goes.
    static SettingFilter *filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new SettingFilter(std::move(windowColorsChanged));
    QCoreApplication::instance()->installNativeEventFilter(filter);
}
