#include "style/widget_look.h"

#include <QLabel>
#include <QWidget>

namespace WidgetLook {

void setColor(QWidget &widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

void fill(QWidget &widget, const QColor &color)
{
    setColor(widget, QPalette::Window, color);
    widget.setAutoFillBackground(true);
}

void setFontScale(QWidget &widget, qreal scale, QFont::Weight weight)
{
    QFont font = widget.font();
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    if (weight != QFont::Normal)
        font.setWeight(weight);
    widget.setFont(font);
}

QLabel *label(const QColor &color, qreal scale, QWidget *parent, QFont::Weight weight)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    setFontScale(*label, scale, weight);
    setColor(*label, QPalette::WindowText, color);
    return label;
}

} // namespace WidgetLook
