#include "api/stored_brief_file.h"

#include "core/content_checksum.h"
#include "core/little_endian.h"
#include "models/brief_codec.h"

namespace {

constexpr char kMagic[8] = {'T', 'W', 'B', 'R', 'I', 'E', 'F', '\0'};

struct Header
{
    quint32 version = 0;
    QByteArray account;
    qint64 julianDay = 0;
    qint64 fetchedAtMs = 0;
    quint64 payloadSize = 0;
    quint64 checksum = 0;
};

using LittleEndian::append;
using LittleEndian::readAt;

std::optional<Header> readHeader(QByteArrayView bytes)
{
    if (bytes.size() < StoredBriefFile::kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Header header;
    header.version = readAt<quint32>(bytes, 8);
    if (header.version != BriefCodec::kFormatVersion)
        return std::nullopt;
    header.account = bytes.sliced(16, AccountKey::kSize).toByteArray();
    header.julianDay = readAt<qint64>(bytes, 32);
    header.fetchedAtMs = readAt<qint64>(bytes, 40);
    header.payloadSize = readAt<quint64>(bytes, 48);
    header.checksum = readAt<quint64>(bytes, 56);
    return header;
}

} // namespace

QByteArray StoredBriefFile::encode(const AccountKey &account, QDate day, const StoredBrief &entry)
{
    const QByteArray payload = BriefCodec::encode(entry.brief);
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(kMagic, sizeof kMagic);
    append(out, quint32(BriefCodec::kFormatVersion));
    append(out, quint32(0));
    out.append(account.bytes());
    append(out, qint64(day.toJulianDay()));
    append(out, qint64(entry.fetchedAt.toMSecsSinceEpoch()));
    append(out, quint64(payload.size()));
    append(out, quint64(ContentChecksum::of(payload)));
    Q_ASSERT(out.size() == kHeaderSize);
    out.append(payload);
    return out;
}

std::optional<StoredBrief> StoredBriefFile::decode(QByteArrayView bytes, const AccountKey &account, QDate day)
{
    const std::optional<Header> header = readHeader(bytes);
    if (!header || header->account != account.bytes() || header->julianDay != day.toJulianDay()
        || header->payloadSize != quint64(bytes.size() - kHeaderSize))
        return std::nullopt;
    const QByteArrayView payload = bytes.sliced(kHeaderSize);
    if (ContentChecksum::of(payload) != header->checksum)
        return std::nullopt;
    std::optional<DailyBrief> brief = BriefCodec::decode(payload);
    if (!brief)
        return std::nullopt;
    return StoredBrief{std::move(*brief), QDateTime::fromMSecsSinceEpoch(header->fetchedAtMs, Qt::UTC)};
}

std::optional<QDateTime> StoredBriefFile::fetchedAt(QByteArrayView header)
{
    const std::optional<Header> read = readHeader(header);
    if (!read)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(read->fetchedAtMs, Qt::UTC);
}
