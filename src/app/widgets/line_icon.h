#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// Outline pictures of the brief page's controls and placeholders.
enum class LineIconShape { Search, Cloud, CloudOff, Close, History, HistoryOff, Today };

// Draws the pictures as vector strokes on a 24-unit grid, so they stay sharp at any size and
// pixel ratio and look the same on every platform (no icon theme is relied on).
class LineIcon final
{
public:
    static void paint(QPainter &painter, LineIconShape shape, const QRectF &box, const QColor &color);
    static QIcon icon(LineIconShape shape, const QColor &color);
};
