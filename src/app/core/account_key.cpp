#include "core/account_key.h"

#include <QCryptographicHash>

AccountKey AccountKey::hashed(QByteArrayView kind, const QString &identity)
{
    AccountKey key;
    if (identity.isEmpty())
        return key;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(kind);
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(identity.toUtf8());
    key.m_bytes = hash.result().left(kSize);
    return key;
}

AccountKey AccountKey::forDevice(const QString &deviceId)
{
    return hashed("tidewell device account", deviceId);
}

AccountKey AccountKey::forEmailAccount(const QString &userId, const QString &email)
{
    if (!userId.isEmpty())
        return hashed("tidewell e-mail account id", userId);
    return hashed("tidewell e-mail account address", email.trimmed().toLower());
}

QString AccountKey::folderName() const
{
    return QString::fromLatin1(m_bytes.toHex());
}
