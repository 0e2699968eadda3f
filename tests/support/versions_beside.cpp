#include "versions_beside.h"

#include "tidewell_version.h"

#include <QStringList>

namespace {

constexpr int kParts[] = {TIDEWELL_VERSION_NUMBER}; // major, minor, patch, build
constexpr int kMajor = kParts[0];
constexpr int kMinor = kParts[1];
constexpr int kPatch = kParts[2];
static_assert(kMajor + kMinor + kPatch > 0, "a version before 0.0.0 does not exist");

QString joined(int major, int minor, int patch)
{
    return QStringList{QString::number(major), QString::number(minor), QString::number(patch)}.join(u'.');
}

} // namespace

namespace VersionsBeside {

QString running()
{
    return QStringLiteral(TIDEWELL_VERSION);
}

QString newer()
{
    return joined(kMajor, kMinor + 1, 0);
}

QString older()
{
    if (kPatch > 0)
        return joined(kMajor, kMinor, kPatch - 1);
    if (kMinor > 0)
        return joined(kMajor, kMinor - 1, 99);
    return joined(kMajor - 1, 99, 99);
}

} // namespace VersionsBeside
