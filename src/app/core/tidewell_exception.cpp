#include "core/tidewell_exception.h"

const char *TidewellException::what() const noexcept
{
    m_what = toString().toUtf8();
    return m_what.constData();
}

QString errorTextForm(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const TidewellException *>(&error))
        return own->toString();
    return QString::fromUtf8(error.what());
}
