#pragma once

#include <QString>

// The Chinese texts of the shared widgets that are not a screen's own.
namespace WidgetTexts {

// What a screen reader hears for a progress ring.
inline const QString loading = QStringLiteral("正在加载");
// A confirmation's declining button unless the caller names another.
inline const QString cancel = QStringLiteral("取消");

} // namespace WidgetTexts
