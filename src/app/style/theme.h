#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class Palette;
class QApplication;

// The application-wide look every page inherits. Its colours are the palette in force
// (style/palette.h, style/appearance.h); here are the fonts, the radii and what the
// application is given.
namespace Theme {

constexpr int cardRadius = 12;
constexpr int chipRadius = 6;
constexpr int themeAnimationMs = 200;

inline const QString applicationTitle = QStringLiteral("Tidewell");

// "Microsoft YaHei UI", then "Microsoft YaHei", "Segoe UI", then a CJK font Linux has, so
// Chinese always renders.
QStringList fontFamilies();
QFont baseFont();

// Palette (of the look in force), font and locale of the whole application.
void apply(QApplication &application);
// The application's palette for `palette`: the platform's, with every role the program uses
// taken from `palette`; the dark look also gives the built-in controls (scroll bars, menus,
// sliders) their dark shades, drawn by the Fusion style where the platform's would stay light.
void applyPalette(QApplication &application, const Palette &palette);

} // namespace Theme
