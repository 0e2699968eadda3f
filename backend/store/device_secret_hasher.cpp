#include "store/device_secret_hasher.h"

#include "store/hash_worker.h"

#include <QCryptographicHash>
#include <QLatin1StringView>

#include <sodium.h>

namespace {

constexpr QLatin1StringView prefix("sha256$");

QByteArray digestHex(const QString &secret)
{
    return QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex();
}

} // namespace

QString DeviceSecretHasher::hash(const QString &secret)
{
    return prefix + QString::fromLatin1(digestHex(secret));
}

QFuture<bool> DeviceSecretHasher::verify(const QString &storedHash, const QString &secret) const
{
    if (!isCurrent(storedHash))
        return m_worker.verify(storedHash, secret);
    const QByteArray stored = storedHash.sliced(prefix.size()).toLatin1();
    const QByteArray given = digestHex(secret);
    return QtFuture::makeReadyFuture(stored.size() == given.size()
                                     && sodium_memcmp(stored.constData(), given.constData(), size_t(given.size()))
                                            == 0);
}

bool DeviceSecretHasher::isCurrent(const QString &storedHash)
{
    return storedHash.startsWith(prefix);
}
