#pragma once

#include "style/ink.h"

#include <QString>

// The look the brief page's banners share (the past day's, the stored copy's once the backend
// could not be reached, the read-aloud bar): the chips' ground, a border and round corners.
namespace BannerLook {

// The style sheet for the banner of this object name, in the look in force.
inline QString sheet(const QString &objectName)
{
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
        .arg(objectName, ink(Ink::Chip).name(), ink(Ink::Border).name());
}

} // namespace BannerLook
