#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

// Small steps of styling that many widgets take, written once.
namespace WidgetLook {

// One colour of `widget`'s palette.
void setColor(QWidget &widget, QPalette::ColorRole role, const QColor &color);
// The widget paints its whole area in `color` (a surface, a divider).
void fill(QWidget &widget, const QColor &color);
// The widget's font: `scale` times the application's, in `weight`.
void setFontScale(QWidget &widget, qreal scale, QFont::Weight weight = QFont::Normal);
// The widget's font at a fixed size in pixels, whatever the application's, in `weight` and
// with `letterSpacing` pixels between the letters.
void setFontPixels(QWidget &widget, int pixels, QFont::Weight weight = QFont::Normal, qreal letterSpacing = 0);
// How a plain-text label looks: its colour, its font `scale` times the application's in
// `weight`, and whether its text wraps.
struct LabelLook
{
    QColor color;
    qreal scale = 1.0;
    QFont::Weight weight = QFont::Normal;
    bool wrap = false;
};
// A plain-text label showing `text` (often none yet) as `look` says.
QLabel *label(const QString &text, const LabelLook &look, QWidget *parent = nullptr);

} // namespace WidgetLook
