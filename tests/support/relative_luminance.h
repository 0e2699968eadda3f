#pragma once

#include <QColor>

#include <cmath>

// WCAG 2.x relative luminance of an sRGB colour: 0 for black, 1 for white.
inline double relativeLuminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}
