#include "api/query_encoding.h"

#include <QUrl>

namespace QueryEncoding {

QString component(const QString &value)
{
    // Space is excluded from encoding here and turned into "+" afterwards; it is the only
    // character toPercentEncoding leaves besides the unreserved ones.
    QByteArray encoded = QUrl::toPercentEncoding(value, " ");
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QString pathSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace QueryEncoding
