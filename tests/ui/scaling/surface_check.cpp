#include "surface_check.h"

#include "relative_luminance.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace {

// Brighter than any surface or text of the dark palette (its body text is about 0.80).
constexpr double kLight = 0.85;
// White marks (the labels of filled buttons, a switch's thumb) take a little of a screen.
constexpr double kAllowedShare = 0.03;

} // namespace

QStringList lightSurfaces(const QImage &shot)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    qint64 light = 0;
    QRect where;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (relativeLuminance(QColor(line[x])) > kLight) {
                ++light;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    const double share = double(light) / (qint64(image.width()) * image.height());
    if (share <= kAllowedShare)
        return {};
    return {QStringLiteral("%1 % of the screen is light, within [%2,%3 %4x%5] (device pixels)")
                .arg(share * 100, 0, 'f', 1)
                .arg(where.x())
                .arg(where.y())
                .arg(where.width())
                .arg(where.height())};
}
