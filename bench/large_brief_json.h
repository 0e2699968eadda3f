#pragma once

#include <QJsonObject>

// A brief shaped like the backend's answer, the same on every call: `itemCount` items (mostly
// Chinese, one in five foreign with translations) spread over ten sections.
QJsonObject largeBriefJson(int itemCount);
