#include "widgets/line_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

namespace {

constexpr qreal kStroke = 2.0;

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QPainterPath path;
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
    return path;
}

QPainterPath stroked(const QPainterPath &path)
{
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath search()
{
    QPainterPath path;
    path.addEllipse(QPointF(10, 10), 6, 6);
    path.addPath(line(14.5, 14.5, 20, 20));
    return stroked(path);
}

QPainterPath close()
{
    QPainterPath path = line(6, 6, 18, 18);
    path.addPath(line(18, 6, 6, 18));
    return stroked(path);
}

// The outline of three overlapping puffs over a flat base.
QPainterPath cloudOutline()
{
    QPainterPath left;
    left.addEllipse(QPointF(7.5, 14.5), 3.5, 3.5);
    QPainterPath top;
    top.addEllipse(QPointF(12, 10.5), 5, 5);
    QPainterPath right;
    right.addEllipse(QPointF(16.5, 14), 4, 4);
    QPainterPath base;
    base.addRect(QRectF(7.5, 13, 9, 5));
    return left.united(top).united(right).united(base);
}

// A slash from the top left to the bottom right, with a gap cut around it so it reads as
// "off" against the picture below.
QPainterPath withSlash(const QPainterPath &picture)
{
    const QPainterPath slash = line(3.5, 3.5, 20.5, 20.5);
    QPainterPathStroker gap;
    gap.setWidth(kStroke * 3);
    gap.setCapStyle(Qt::RoundCap);
    return picture.subtracted(gap.createStroke(slash)).united(stroked(slash));
}

// A clock face whose rim is an arrow turning backwards.
QPainterPath history()
{
    QPainterPath path;
    const QRectF face(4, 4, 16, 16);
    path.arcMoveTo(face, 160);
    path.arcTo(face, 160, -300);
    path.addPath(line(3, 8, 4.6, 12.4));
    path.addPath(line(4.6, 12.4, 8.6, 10.6));
    path.addPath(line(12, 8, 12, 12));
    path.addPath(line(12, 12, 15, 14));
    return stroked(path);
}

QPainterPath today()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    frame.addPath(line(4, 9.5, 20, 9.5));
    frame.addPath(line(8, 3.5, 8, 6.5));
    frame.addPath(line(16, 3.5, 16, 6.5));
    QPainterPath day;
    day.addRoundedRect(QRectF(7.5, 12.5, 4, 4), 0.8, 0.8);
    return stroked(frame).united(day);
}

QPainterPath pathOf(LineIconShape shape)
{
    switch (shape) {
    case LineIconShape::Search: return search();
    case LineIconShape::Cloud: return stroked(cloudOutline());
    case LineIconShape::CloudOff: return withSlash(stroked(cloudOutline()));
    case LineIconShape::Close: return close();
    case LineIconShape::History: return history();
    case LineIconShape::HistoryOff: return withSlash(history());
    case LineIconShape::Today: return today();
    }
    return {};
}

class LineIconEngine final : public QIconEngine
{
public:
    LineIconEngine(LineIconShape shape, QColor color) : m_shape(shape), m_color(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.38);
        LineIcon::paint(*painter, m_shape, rect, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new LineIconEngine(m_shape, m_color); }

private:
    LineIconShape m_shape;
    QColor m_color;
};

} // namespace

void LineIcon::paint(QPainter &painter, LineIconShape shape, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(pathOf(shape));
    painter.restore();
}

QIcon LineIcon::icon(LineIconShape shape, const QColor &color)
{
    return QIcon(new LineIconEngine(shape, color));
}
