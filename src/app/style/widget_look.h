#pragma once

#include <QFont>
#include <QPalette>

class QColor;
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
// A plain-text label in `color`, its font `scale` times the application's.
QLabel *label(const QColor &color, qreal scale = 1.0, QWidget *parent = nullptr,
              QFont::Weight weight = QFont::Normal);

} // namespace WidgetLook
