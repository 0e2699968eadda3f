#include "core/device_identity.h"

#include "core/tidewell_exception.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QRegularExpression &tokenPattern()
{
    // \A and \z rather than ^ and $: in this regex flavour $ also matches before a final
    // newline, which would let "<id>\n" through.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]{32,64}\\z"));
    return pattern;
}

} // namespace

DeviceIdentity::DeviceIdentity(QString deviceId, QString deviceSecret, bool migrationPending)
    : m_deviceId(std::move(deviceId))
    , m_deviceSecret(std::move(deviceSecret))
    , m_migrationPending(migrationPending)
{}

DeviceIdentity DeviceIdentity::generate()
{
    return DeviceIdentity(randomHex(48), randomHex(64), true);
}

QString DeviceIdentity::randomHex(int count)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    QRandomGenerator *random = QRandomGenerator::system();
    QString text(count, Qt::Uninitialized);
    for (QChar &c : text)
        c = digits[random->bounded(16)];
    return text;
}

DeviceIdentity DeviceIdentity::fromJson(const QJsonObject &json)
{
    const QJsonValue id = json.value(QLatin1String("device_id"));
    const QJsonValue secret = json.value(QLatin1String("device_secret"));
    if (!id.isString() || !secret.isString())
        throw FormatException(QStringLiteral("设备身份字段缺失"));

    const QJsonValue pending = json.value(QLatin1String("migration_pending"));
    if (!pending.isBool() && !pending.isNull() && !pending.isUndefined())
        throw FormatException(QStringLiteral("migration_pending is not a boolean"));
    return DeviceIdentity(id.toString(), secret.toString(), pending.isBool() ? pending.toBool() : true);
}

bool DeviceIdentity::isValid() const
{
    return tokenPattern().match(m_deviceId).hasMatch() && tokenPattern().match(m_deviceSecret).hasMatch();
}

DeviceIdentity DeviceIdentity::copyWith(bool migrationPending) const
{
    return DeviceIdentity(m_deviceId, m_deviceSecret, migrationPending);
}

QString DeviceIdentity::toString() const
{
    return QStringLiteral("DeviceIdentity(%1 chars, migrationPending=%2)")
        .arg(m_deviceId.size())
        .arg(m_migrationPending ? QStringLiteral("true") : QStringLiteral("false"));
}

OrderedJsonObject DeviceIdentity::toJson() const
{
    return OrderedJsonObject()
        .insert(QStringLiteral("version"), 1)
        .insert(QStringLiteral("device_id"), m_deviceId)
        .insert(QStringLiteral("device_secret"), m_deviceSecret)
        .insert(QStringLiteral("migration_pending"), m_migrationPending);
}
