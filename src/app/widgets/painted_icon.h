#pragma once

#include "style/ink.h"

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// The pictures the program draws itself (there is no icon theme to rely on): the home frame's
// destinations and window controls, then the outline controls and placeholders of the screens.
enum class IconShape {
    Article,
    Tune,
    Person,
    Fullscreen,
    FullscreenExit,
    Refresh,
    Search,
    SearchOff,
    Cloud,
    CloudOff,
    Close,
    History,
    HistoryOff,
    Today,
    ChevronRight,
    ChevronDown,
    OpenInNew,
    Add,
    Delete,
    FactCheck,
    Hierarchy,
    VerifiedUser,
    Lock,
    Clock,
    Globe,
    Speaker,
    Speed,
    Play,
    Pause,
    Stop,
    SkipPrevious,
    SkipNext,
};

// Draws the icons as vector paths on a 24-unit grid, so they stay sharp at any size and
// pixel ratio.
class PaintedIcon final
{
public:
    // Paints `shape` into the square `box`; `filled` gives the solid variant that marks a
    // selected destination.
    static void paint(QPainter &painter, IconShape shape, const QRectF &box, const QColor &color, bool filled = false);

    // A QIcon that paints `shape` on demand in the palette's `color`, whatever the look in force
    // when it is painted; `disabled` is used for the disabled mode.
    static QIcon icon(IconShape shape, Ink color, Ink disabled = Ink::IconDisabled, bool filled = false);

    // `color` at 38% opacity: the disabled look of the brief page's outline pictures.
    static QColor faded(const QColor &color);
    // An outline picture that fades to 38% of its colour when disabled.
    static QIcon outline(IconShape shape, Ink color);
};
