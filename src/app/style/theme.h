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

// Badge colours (label and outline). The plain colour names are taken in their darker shades
// so the small labels stay legible on the light chip background.
inline const QColor importantRed{0xB4, 0x23, 0x18};
inline const QColor verifiedGreen{0x2E, 0x7D, 0x32};
inline const QColor singleSourceOrange{0xEF, 0x6C, 0x00};
inline const QColor suspiciousRed{0xD3, 0x2F, 0x2F};
inline const QColor pendingGrey{0x75, 0x75, 0x75};
// Tint of the brief's disclaimer box, drawn at 8 % opacity.
inline const QColor disclaimerAmber{0xFF, 0xC1, 0x07};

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
