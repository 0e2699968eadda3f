#include "platform/system_setting_events.h"

struct SystemSettingEvents::Filter
{};

SystemSettingEvents::SystemSettingEvents(std::function<void()>) {}

SystemSettingEvents::~SystemSettingEvents() = default;
