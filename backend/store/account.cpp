#include "store/account.h"

QString accountKindName(AccountKind kind)
{
    switch (kind) {
    case AccountKind::Device:
        return QStringLiteral("device");
    case AccountKind::Legacy:
        return QStringLiteral("legacy");
    case AccountKind::Email:
        break;
    }
    return QStringLiteral("email");
}

AccountKind accountKindFromName(const QString &name)
{
    if (name == QLatin1String("device"))
        return AccountKind::Device;
    if (name == QLatin1String("legacy"))
        return AccountKind::Legacy;
    return AccountKind::Email;
}
