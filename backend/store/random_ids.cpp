#include "store/random_ids.h"

#include <QByteArray>

#include <sodium.h>

namespace {
QByteArray randomBytes(qsizetype count)
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("libsodium cannot be initialised");
    QByteArray bytes(count, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return bytes;
}
} // namespace

QString RandomIds::token()
{
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString RandomIds::id(const QString &prefix)
{
    return prefix + QString::fromLatin1(randomBytes(16).toHex());
}
