#pragma once

#include <QFont>

class QWidget;

// Font sizes given relative to the parent's font rather than as numbers, so that they follow
// when the parent's font changes: a heading 1.3 times the text it stands in stays so when the
// reading text grows. A window's base is the application's font.
namespace RelativeFont {

// A size in relation to the surrounding text, and a weight (Normal leaves it to the parent).
struct Size
{
    qreal scale = 1.0;
    QFont::Weight weight = QFont::Normal;
};

// `widget`'s font becomes `scale` times its parent's, in `weight` (Normal leaves the weight to
// the parent), now and whenever the parent's font changes or the widget gets another parent.
// The widget's other font settings stay. A second call replaces the first.
void set(QWidget &widget, qreal scale, QFont::Weight weight = QFont::Normal);
inline void set(QWidget &widget, Size size)
{
    set(widget, size.scale, size.weight);
}

// `font` at `scale` times the size of `base`, in points or in pixels as `base` gives its size:
// the font `set` gives a widget, for text painted without a widget of its own.
QFont sized(QFont font, const QFont &base, qreal scale);

// Whether `widget`'s font is given relative to its parent's.
bool isSet(const QWidget &widget);

// `widget`, and with it every widget inside it, shows reading text: its font is its parent's
// times the reading-text factor (Appearance::textFactor), at once and at every change of it.
void followReadingSize(QWidget &widget);

} // namespace RelativeFont
