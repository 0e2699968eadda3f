#pragma once

#include <QPainterPath>

// The player's pictures on PaintedIcon's 24-unit grid: solid shapes, as media controls are.
namespace MediaIconPaths {

QPainterPath play();
QPainterPath pause();
QPainterPath stop();
// A bar and a triangle pointing at it: to the card before, or (mirrored) after.
QPainterPath skipPrevious();
QPainterPath skipNext();

} // namespace MediaIconPaths
