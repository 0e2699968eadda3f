#pragma once

#include <QString>

// The application root's own texts, exactly as the program shows them.
namespace RootTexts {

// Heading of the view shown instead of the frame when the deployment settings are unusable.
inline const QString cannotStart = QStringLiteral("无法启动 Tidewell");
// Before the text form of an error that is neither the backend's nor the network's.
inline const QString unknownErrorPrefix = QStringLiteral("未知错误：");

} // namespace RootTexts
