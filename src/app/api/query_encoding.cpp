#include "api/query_encoding.h"

#include "core/tidewell_exception.h"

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
    if (value.isEmpty() || value == u"." || value == u"..")
        throw ArgumentException(QStringLiteral("无法请求编号为“") + value + QStringLiteral("”的内容"));
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace QueryEncoding
