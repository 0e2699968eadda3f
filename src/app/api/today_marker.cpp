#include "api/today_marker.h"

#include "core/content_checksum.h"
#include "core/little_endian.h"

namespace {

constexpr char kMagic[8] = {'T', 'W', 'T', 'O', 'D', 'A', 'Y', '\0'};
constexpr quint32 kVersion = 1;
// Magic, version, reserved, account, day, fetch time; then the checksum of all of that.
constexpr qsizetype kBodySize = 8 + 4 + 4 + AccountKey::kSize + 8 + 8;
constexpr qsizetype kSize = kBodySize + 8;

using LittleEndian::append;
using LittleEndian::readAt;

} // namespace

QByteArray TodayMarker::encode(const AccountKey &account) const
{
    QByteArray out;
    out.append(kMagic, sizeof kMagic);
    append(out, kVersion);
    append(out, quint32(0));
    out.append(account.bytes());
    append(out, qint64(day.toJulianDay()));
    append(out, qint64(fetchedAt.toMSecsSinceEpoch()));
    append(out, quint64(ContentChecksum::of(out)));
    return out;
}

std::optional<TodayMarker> TodayMarker::decode(QByteArrayView bytes, const AccountKey &account)
{
    if (bytes.size() != kSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0
        || readAt<quint32>(bytes, 8) != kVersion
        || readAt<quint64>(bytes, kBodySize) != ContentChecksum::of(bytes.first(kBodySize))
        || bytes.sliced(16, AccountKey::kSize) != account.bytes())
        return std::nullopt;
    const QDate day = QDate::fromJulianDay(readAt<qint64>(bytes, 32));
    if (!day.isValid())
        return std::nullopt;
    return TodayMarker{day, QDateTime::fromMSecsSinceEpoch(readAt<qint64>(bytes, 40), Qt::UTC)};
}
