#pragma once

#include "widgets/painted_icon.h"

#include <QPainterPath>

// The outlines of PaintedIcon's pictures, on its 24-unit grid.
namespace IconPaths {

// The path of `shape`; `filled` gives the solid variant that marks a selected destination.
QPainterPath of(IconShape shape, bool filled);

} // namespace IconPaths
