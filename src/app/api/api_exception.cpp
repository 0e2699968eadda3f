#include "api/api_exception.h"

QString ApiException::toString() const
{
    return QStringLiteral("ApiException(%1/%2): ").arg(m_status).arg(m_code) + m_message;
}
