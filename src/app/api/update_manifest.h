#pragma once

#include "api/windows_update.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The update manifest (/download/windows-version.json): strict UTF-8 JSON with the texts
// version, url (https only) and notes.
namespace UpdateManifest {

// The announced build when it is newer than runningVersion, else nothing. A body that is not
// such a manifest fails with UpdateCheckException.
std::optional<WindowsUpdate> read(const QByteArray &body, const QString &runningVersion);

// "更新清单格式异常" and "检查更新失败，请稍后再试".
QString malformedMessage();
QString failedMessage();

} // namespace UpdateManifest
