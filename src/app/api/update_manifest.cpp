#include "api/update_manifest.h"

#include "api/update_check_exception.h"
#include "core/strict_utf8.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <string_view>

namespace {

const QString kMalformed = QStringLiteral("更新清单格式异常");
const QString kFailed = QStringLiteral("检查更新失败，请稍后再试");

// One entry per dotted part, empty parts included: the digits of a whole number without
// leading zeros, anything else as "" (that is, 0). Kept as digits, numbers of any length
// compare exactly.
QStringList versionNumbers(const QString &version)
{
    QStringList numbers = version.split(u'.');
    for (QString &part : numbers) {
        const bool whole = !part.isEmpty()
                           && std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!whole) {
            part.clear();
            continue;
        }
        qsizetype zeros = 0;
        while (zeros < part.size() && part[zeros] == u'0')
            ++zeros;
        part.remove(0, zeros);
    }
    return numbers;
}

int compareNumbers(const QString &left, const QString &right)
{
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// -1, 0 or +1 as remote is lower than, equal to or higher than running. A missing
// position counts as 0.
int compare(const QString &remote, const QString &running)
{
    const QStringList theirs = versionNumbers(remote);
    const QStringList ours = versionNumbers(running);
    const qsizetype length = std::max(theirs.size(), ours.size());
    for (qsizetype i = 0; i < length; ++i) {
        const int order = compareNumbers(theirs.value(i), ours.value(i));
        if (order != 0)
            return order;
    }
    return 0;
}

// Missing and null read as empty text; a value of another JSON type is a fault of the manifest
// that people cannot act on.
QString manifestText(const QJsonObject &manifest, const QString &key)
{
    const QJsonValue value = manifest.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw UpdateCheckException(kFailed);
    return value.toString();
}

} // namespace

std::optional<WindowsUpdate> UpdateManifest::read(const QByteArray &body, const QString &runningVersion)
{
    if (!StrictUtf8::isValid(std::string_view(body.constData(), std::size_t(body.size()))))
        throw UpdateCheckException(kMalformed);
    // Qt's parser would skip a byte order mark; JSON text has none.
    if (body.startsWith("\xEF\xBB\xBF"))
        throw UpdateCheckException(kMalformed);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw UpdateCheckException(kMalformed);

    const QJsonObject manifest = document.object();
    const QString version = manifestText(manifest, QStringLiteral("version"));
    const QString url = manifestText(manifest, QStringLiteral("url"));
    if (version.isEmpty() || url.isEmpty())
        throw UpdateCheckException(kMalformed);
    // The download button opens this address: only one over https, with a host.
    const QUrl download(url, QUrl::StrictMode);
    if (!download.isValid() || download.scheme() != QLatin1String("https") || download.host().isEmpty())
        throw UpdateCheckException(kMalformed);
    if (compare(version, runningVersion) <= 0)
        return std::nullopt;
    // Notes are read only for a newer build: a broken value elsewhere does not matter.
    return WindowsUpdate(version, url, manifestText(manifest, QStringLiteral("notes")));
}

QString UpdateManifest::malformedMessage()
{
    return kMalformed;
}

QString UpdateManifest::failedMessage()
{
    return kFailed;
}
