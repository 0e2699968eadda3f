#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;

// The application-wide look every page inherits: light scheme from the seed #1A73E8.
namespace Theme {

inline const QColor seed{0x1A, 0x73, 0xE8};
inline const QColor seedLight{0x42, 0x85, 0xF4};     // right end of the app-bar accent line
inline const QColor pageBackground{0xF5, 0xF8, 0xFC};
inline const QColor railBackground{0xF7, 0xF9, 0xFC};
inline const QColor heading{0x1F, 0x4E, 0x79};        // headings and app-bar text, semibold
inline const QColor bodyText{0x1F, 0x29, 0x37};       // body text of dialogs
inline const QColor secondaryText{0x6B, 0x77, 0x94};
inline const QColor cardBackground{0xFF, 0xFF, 0xFF};
inline const QColor border{0xE3, 0xEA, 0xF3};         // card borders, chip borders, dividers
inline const QColor chipBackground{0xF2, 0xF6, 0xFB};

constexpr int cardRadius = 12;
constexpr int chipRadius = 6;
constexpr int themeAnimationMs = 200;

inline const QString applicationTitle = QStringLiteral("Tidewell");

// "Microsoft YaHei UI", then "Microsoft YaHei", "Segoe UI", then a CJK font Linux has, so
// Chinese always renders.
QStringList fontFamilies();
QFont baseFont();

// Palette, font, style sheet and locale of the whole application.
void apply(QApplication &application);

} // namespace Theme
