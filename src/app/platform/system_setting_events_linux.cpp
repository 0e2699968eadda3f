#include "platform/system_setting_events.h"

void SystemSettingEvents::watch(std::function<void()>) {}
