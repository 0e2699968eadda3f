#pragma once

#include "style/ink.h"

#include <QFont>
#include <QPalette>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// Small steps of styling that many widgets take, written once. Colours are given as roles
// and follow the look: whatever is set here is set again from the new palette when the look
// changes, for as long as the widget lives.
namespace WidgetLook {

// One colour of `widget`'s palette; setting the same colour role again replaces the role.
void setColor(QWidget &widget, QPalette::ColorRole role, Ink ink);
// One role of the widget's palette kept at a colour that is the same in every look (say
// transparent). The widget's palette is the look's business: set roles through these two only.
void setFixedColor(QWidget &widget, QPalette::ColorRole role, const QColor &colour);
// The widget paints its whole area in `ink` (a surface, a divider).
void fill(QWidget &widget, Ink ink);
// From a widget's paintEvent: its whole area as a card of the look in force (rounded, in the
// card colour, with the card border).
void paintCard(QWidget &widget);
// The widget's style sheet, built from the palette now and at every change of look; a
// second call replaces the first.
void setStyleSheet(QWidget &widget, std::function<QString()> sheet);
// Runs `apply` now and after every change of look while `widget` lives (a picture painted
// into a pixmap, say).
void onLookChange(QWidget &widget, std::function<void()> apply);
// The widget's font: `scale` times its parent's, in `weight` (see RelativeFont).
void setFontScale(QWidget &widget, qreal scale, QFont::Weight weight = QFont::Normal);
// The widget's font at a fixed size in pixels, whatever the application's, in `weight` and
// with `letterSpacing` pixels between the letters.
void setFontPixels(QWidget &widget, int pixels, QFont::Weight weight = QFont::Normal, qreal letterSpacing = 0);
// How a plain-text label looks: its colour, its font `scale` times its parent's in `weight`,
// and whether its text wraps.
struct LabelLook
{
    Ink color = Ink::Body;
    qreal scale = 1.0;
    QFont::Weight weight = QFont::Normal;
    bool wrap = false;
};
// A plain-text label showing `text` (often none yet) as `look` says.
QLabel *label(const QString &text, const LabelLook &look, QWidget *parent = nullptr);

} // namespace WidgetLook
