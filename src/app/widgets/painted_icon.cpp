#include "widgets/painted_icon.h"

#include "widgets/icon_paths.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace {

class PaintedIconEngine final : public QIconEngine
{
public:
    // Without `disabled`, the disabled picture is `color` faded.
    PaintedIconEngine(IconShape shape, Ink color, std::optional<Ink> disabled, bool filled)
        : m_shape(shape)
        , m_color(color)
        , m_disabled(disabled)
        , m_filled(filled)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        // The palette in force when painted: a change of look needs no new icon.
        QColor color = ink(m_color);
        if (mode == QIcon::Disabled)
            color = m_disabled ? ink(*m_disabled) : PaintedIcon::faded(color);
        PaintedIcon::paint(*painter, m_shape, box, color, m_filled);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon::pixmap hands over the size in device pixels already (Qt 6.4); scaling it again
    // gave a pixmap of scale² ratio that was shrunk, and softened, when drawn.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap); // in device pixels: the ratio is set once painted
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine *clone() const override { return new PaintedIconEngine(*this); }
    QString key() const override { return QStringLiteral("tidewell-painted"); }

private:
    IconShape m_shape;
    Ink m_color;
    std::optional<Ink> m_disabled;
    bool m_filled;
};

} // namespace

void PaintedIcon::paint(QPainter &painter, IconShape shape, const QRectF &box, const QColor &color, bool filled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24, box.height() / 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(IconPaths::of(shape, filled));
    painter.restore();
}

QIcon PaintedIcon::icon(IconShape shape, Ink color, Ink disabled, bool filled)
{
    return QIcon(new PaintedIconEngine(shape, color, disabled, filled));
}

QIcon PaintedIcon::outline(IconShape shape, Ink color)
{
    return QIcon(new PaintedIconEngine(shape, color, std::nullopt, false));
}

QColor PaintedIcon::faded(const QColor &color)
{
    QColor result = color;
    result.setAlphaF(0.38);
    return result;
}
