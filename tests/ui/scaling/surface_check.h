#pragma once

#include <QStringList>

class QImage;

// In the dark look nothing of a screen should stay light: a share of near-white pixels larger
// than light text and marks take is a surface that kept the light palette. One line per
// fault (none when the screenshot is dark enough).
QStringList lightSurfaces(const QImage &shot);
