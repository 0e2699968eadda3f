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

void setFontPixels(QWidget &widget, int pixels, QFont::Weight weight, qreal letterSpacing)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    if (weight != QFont::Normal)
        font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    widget.setFont(font);
}

QLabel *label(const QString &text, const LabelLook &look, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(look.wrap);
    setFontScale(*label, look.scale, look.weight);
    setColor(*label, QPalette::WindowText, look.color);
    return label;
}

} // namespace WidgetLook
