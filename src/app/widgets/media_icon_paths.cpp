#include "widgets/media_icon_paths.h"

#include <QTransform>

namespace MediaIconPaths {

QPainterPath play()
{
    QPainterPath path;
    path.moveTo(8, 5);
    path.lineTo(19, 12);
    path.lineTo(8, 19);
    path.closeSubpath();
    return path;
}

QPainterPath pause()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(6.5, 5, 4, 14), 1, 1);
    path.addRoundedRect(QRectF(13.5, 5, 4, 14), 1, 1);
    return path;
}

QPainterPath stop()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
    return path;
}

QPainterPath skipPrevious()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(5.5, 6, 2.5, 12), 1, 1);
    path.moveTo(18.5, 6);
    path.lineTo(9.5, 12);
    path.lineTo(18.5, 18);
    path.closeSubpath();
    return path;
}

QPainterPath skipNext()
{
    return QTransform(-1, 0, 0, 1, 24, 0).map(skipPrevious());
}

} // namespace MediaIconPaths
