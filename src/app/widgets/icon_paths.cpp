#include "widgets/icon_paths.h"

#include "widgets/media_icon_paths.h"

#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace {

constexpr qreal kStroke = 2.0;

QPainterPath strokeOf(const QPainterPath &path, qreal width = kStroke)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QPainterPath path;
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
    return path;
}

// A sheet with three lines of text, the last one shorter.
QPainterPath article(bool filled)
{
    QPainterPath lines;
    lines.addPath(line(7.5, 8.5, 16.5, 8.5));
    lines.addPath(line(7.5, 12, 16.5, 12));
    lines.addPath(line(7.5, 15.5, 13, 15.5));
    QPainterPath sheet;
    if (filled) {
        sheet.addRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        return sheet.subtracted(strokeOf(lines));
    }
    sheet.addRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
    return strokeOf(sheet).united(strokeOf(lines));
}

// Three slider tracks, each with its knob at a different place.
QPainterPath tune(bool filled)
{
    struct Track
    {
        qreal y;
        qreal knob;
    };
    constexpr Track tracks[] = {{6, 15}, {12, 8}, {18, 13}};
    const qreal radius = filled ? 3.2 : 2.4;
    QPainterPath result;
    for (const Track &track : tracks) {
        const qreal gap = filled ? 0 : radius + 1.2;
        result.addPath(strokeOf(line(3.5, track.y, track.knob - gap, track.y)));
        result.addPath(strokeOf(line(track.knob + gap, track.y, 20.5, track.y)));
        QPainterPath knob;
        knob.addEllipse(QPointF(track.knob, track.y), radius, radius);
        result.addPath(filled ? knob : strokeOf(knob));
    }
    result.setFillRule(Qt::WindingFill);
    return result.simplified();
}

// Head and shoulders.
QPainterPath person(bool filled)
{
    QPainterPath head;
    QPainterPath body;
    if (filled) {
        head.addEllipse(QPointF(12, 8), 4.2, 4.2);
        body.moveTo(3.8, 20.5);
        body.lineTo(3.8, 18.6);
        body.cubicTo(3.8, 15.6, 8, 13.6, 12, 13.6);
        body.cubicTo(16, 13.6, 20.2, 15.6, 20.2, 18.6);
        body.lineTo(20.2, 20.5);
        body.closeSubpath();
        return head.united(body);
    }
    head.addEllipse(QPointF(12, 8), 3.4, 3.4);
    body.moveTo(4.8, 19.5);
    body.lineTo(4.8, 18.6);
    body.cubicTo(4.8, 16.4, 8.4, 14.6, 12, 14.6);
    body.cubicTo(15.6, 14.6, 19.2, 16.4, 19.2, 18.6);
    body.lineTo(19.2, 19.5);
    body.closeSubpath();
    return strokeOf(head).united(strokeOf(body));
}

// Four corner brackets: pointing outwards to enter fullscreen, inwards to leave it.
QPainterPath corners(bool inward)
{
    QPainterPath path;
    const auto bracket = [&path](QPointF a, QPointF corner, QPointF b) {
        path.moveTo(a);
        path.lineTo(corner);
        path.lineTo(b);
    };
    if (inward) {
        bracket({4.5, 9}, {9, 9}, {9, 4.5});
        bracket({15, 4.5}, {15, 9}, {19.5, 9});
        bracket({19.5, 15}, {15, 15}, {15, 19.5});
        bracket({9, 19.5}, {9, 15}, {4.5, 15});
    } else {
        bracket({4.5, 9.5}, {4.5, 4.5}, {9.5, 4.5});
        bracket({14.5, 4.5}, {19.5, 4.5}, {19.5, 9.5});
        bracket({19.5, 14.5}, {19.5, 19.5}, {14.5, 19.5});
        bracket({9.5, 19.5}, {4.5, 19.5}, {4.5, 14.5});
    }
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(path);
}

// A clockwise circular arrow with its head at the upper right.
QPainterPath refresh()
{
    const QRectF circle(5, 5, 14, 14);
    constexpr qreal startDegrees = 50;
    QPainterPath arc;
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, 285);
    QPainterPath result = strokeOf(arc);

    const qreal angle = startDegrees * std::numbers::pi / 180;
    const QPointF end(12 + 7 * std::cos(angle), 12 - 7 * std::sin(angle));
    const QPointF along(std::sin(angle), std::cos(angle)); // clockwise tangent on screen
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(end + along * 3.2);
    head.lineTo(end - along * 1.6 + across * 3.6);
    head.lineTo(end - along * 1.6 - across * 3.6);
    head.closeSubpath();
    result.setFillRule(Qt::WindingFill);
    result.addPath(head);
    return result.simplified();
}

QPainterPath search()
{
    QPainterPath path;
    path.addEllipse(QPointF(10, 10), 6, 6);
    path.addPath(line(14.5, 14.5, 20, 20));
    return strokeOf(path);
}

QPainterPath close()
{
    QPainterPath path = line(6, 6, 18, 18);
    path.addPath(line(18, 6, 6, 18));
    return strokeOf(path);
}

// The outline of three overlapping puffs over a flat base.
QPainterPath cloudOutline()
{
    QPainterPath left;
    left.addEllipse(QPointF(7.5, 14.5), 3.5, 3.5);
    QPainterPath top;
    top.addEllipse(QPointF(12, 10.5), 5, 5);
    QPainterPath right;
    right.addEllipse(QPointF(16.5, 14), 4, 4);
    QPainterPath base;
    base.addRect(QRectF(7.5, 13, 9, 5));
    return left.united(top).united(right).united(base);
}

// A slash from the top left to the bottom right, with a gap cut around it so it reads as
// "off" against the picture below.
QPainterPath withSlash(const QPainterPath &picture)
{
    const QPainterPath slash = line(3.5, 3.5, 20.5, 20.5);
    return picture.subtracted(strokeOf(slash, kStroke * 3)).united(strokeOf(slash));
}

// A clock face whose rim is an arrow turning backwards.
QPainterPath history()
{
    QPainterPath path;
    const QRectF face(4, 4, 16, 16);
    path.arcMoveTo(face, 160);
    path.arcTo(face, 160, -300);
    path.addPath(line(3, 8, 4.6, 12.4));
    path.addPath(line(4.6, 12.4, 8.6, 10.6));
    path.addPath(line(12, 8, 12, 12));
    path.addPath(line(12, 12, 15, 14));
    return strokeOf(path);
}

// A calendar sheet with today's square marked.
QPainterPath today()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    frame.addPath(line(4, 9.5, 20, 9.5));
    frame.addPath(line(8, 3.5, 8, 6.5));
    frame.addPath(line(16, 3.5, 16, 6.5));
    QPainterPath day;
    day.addRoundedRect(QRectF(7.5, 12.5, 4, 4), 0.8, 0.8);
    return strokeOf(frame).united(day);
}

// A right-pointing chevron: "more behind this".
QPainterPath chevronRight()
{
    QPainterPath path;
    path.moveTo(9.5, 6);
    path.lineTo(15.5, 12);
    path.lineTo(9.5, 18);
    return strokeOf(path);
}

QPainterPath chevronDown()
{
    QPainterPath path;
    path.moveTo(6, 9.5);
    path.lineTo(12, 15.5);
    path.lineTo(18, 9.5);
    return strokeOf(path);
}

// A box open at its upper right, with an arrow leaving through the gap: opens elsewhere.
QPainterPath openInNew()
{
    QPainterPath box;
    box.moveTo(11, 4.5);
    box.lineTo(6, 4.5);
    box.quadTo(4.5, 4.5, 4.5, 6);
    box.lineTo(4.5, 18);
    box.quadTo(4.5, 19.5, 6, 19.5);
    box.lineTo(18, 19.5);
    box.quadTo(19.5, 19.5, 19.5, 18);
    box.lineTo(19.5, 13);
    QPainterPath arrow = line(11, 13, 19.5, 4.5);
    arrow.moveTo(14, 4.5);
    arrow.lineTo(19.5, 4.5);
    arrow.lineTo(19.5, 10);
    return strokeOf(box).united(strokeOf(arrow));
}

QPainterPath add()
{
    QPainterPath path = line(12, 5, 12, 19);
    path.addPath(line(5, 12, 19, 12));
    return strokeOf(path);
}

// A bin with a lid and two grooves.
QPainterPath bin()
{
    QPainterPath path;
    path.moveTo(6.5, 8);
    path.lineTo(7.5, 19);
    path.quadTo(7.6, 20, 8.6, 20);
    path.lineTo(15.4, 20);
    path.quadTo(16.4, 20, 16.5, 19);
    path.lineTo(17.5, 8);
    path.addPath(line(4.5, 6.5, 19.5, 6.5));
    path.moveTo(9.5, 6.5);
    path.lineTo(10, 4);
    path.lineTo(14, 4);
    path.lineTo(14.5, 6.5);
    path.addPath(line(10.5, 10.5, 10.5, 16.5));
    path.addPath(line(13.5, 10.5, 13.5, 16.5));
    return strokeOf(path);
}

// A sheet with two checked lines: facts checked one by one.
QPainterPath factCheck()
{
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(3.5, 4, 17, 16), 2.5, 2.5);
    QPainterPath marks;
    for (const qreal y : {9.5, 15.0}) {
        marks.moveTo(6.8, y);
        marks.lineTo(8.3, y + 1.5);
        marks.lineTo(11, y - 1.2);
        marks.addPath(line(13.5, y, 17, y));
    }
    return strokeOf(sheet).united(strokeOf(marks));
}

// A box at the top branching into two boxes below: a structure, not a list.
QPainterPath hierarchy()
{
    QPainterPath boxes;
    boxes.addRoundedRect(QRectF(9, 3, 6, 5.5), 1.2, 1.2);
    boxes.addRoundedRect(QRectF(3, 15.5, 6, 5.5), 1.2, 1.2);
    boxes.addRoundedRect(QRectF(15, 15.5, 6, 5.5), 1.2, 1.2);
    QPainterPath branches = line(12, 8.5, 12, 12);
    branches.moveTo(6, 15.5);
    branches.lineTo(6, 12);
    branches.lineTo(18, 12);
    branches.lineTo(18, 15.5);
    return strokeOf(boxes).united(strokeOf(branches));
}

// A shield with a tick: an account that is signed in.
QPainterPath verifiedUser()
{
    QPainterPath shield;
    shield.moveTo(12, 3.5);
    shield.lineTo(19, 6.5);
    shield.lineTo(19, 11.5);
    shield.cubicTo(19, 15.8, 16, 19.2, 12, 20.5);
    shield.cubicTo(8, 19.2, 5, 15.8, 5, 11.5);
    shield.lineTo(5, 6.5);
    shield.closeSubpath();
    QPainterPath tick;
    tick.moveTo(8.8, 12);
    tick.lineTo(11, 14.2);
    tick.lineTo(15.4, 9.6);
    return strokeOf(shield).united(strokeOf(tick));
}

// A padlock.
QPainterPath lock()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(5.5, 10.5, 13, 9.5), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(8.5, 10.5);
    shackle.lineTo(8.5, 8);
    shackle.arcTo(QRectF(8.5, 4.5, 7, 7), 180, -180);
    shackle.lineTo(15.5, 10.5);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(12, 15), 1.3, 1.3);
    return strokeOf(body).united(strokeOf(shackle)).united(keyhole);
}

// A clock face at ten past.
QPainterPath clockFace()
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 8, 8);
    path.addPath(line(12, 12, 12, 7.5));
    path.addPath(line(12, 12, 15.2, 13.8));
    return strokeOf(path);
}

// A globe: its outline, the equator and one meridian.
QPainterPath globe()
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 8, 8);
    path.addEllipse(QPointF(12, 12), 3.6, 8);
    path.addPath(line(4, 12, 20, 12));
    return strokeOf(path);
}

// A loudspeaker with two sound waves.
QPainterPath speaker()
{
    QPainterPath cone;
    cone.moveTo(4.5, 9.5);
    cone.lineTo(7.5, 9.5);
    cone.lineTo(11.5, 6);
    cone.lineTo(11.5, 18);
    cone.lineTo(7.5, 14.5);
    cone.lineTo(4.5, 14.5);
    cone.closeSubpath();
    QPainterPath waves;
    waves.arcMoveTo(QRectF(9.5, 8.5, 7, 7), 45);
    waves.arcTo(QRectF(9.5, 8.5, 7, 7), 45, -90);
    waves.arcMoveTo(QRectF(8, 5, 12, 14), 50);
    waves.arcTo(QRectF(8, 5, 12, 14), 50, -100);
    return strokeOf(cone).united(strokeOf(waves));
}

// A speedometer: an arc with its needle leaning right.
QPainterPath speed()
{
    QPainterPath path;
    path.arcMoveTo(QRectF(4, 5, 16, 16), 200);
    path.arcTo(QRectF(4, 5, 16, 16), 200, -220);
    path.addPath(line(12, 13, 16, 9));
    QPainterPath hub;
    hub.addEllipse(QPointF(12, 13), 1.4, 1.4);
    return strokeOf(path).united(hub);
}

} // namespace

QPainterPath IconPaths::of(IconShape shape, bool filled)
{
    switch (shape) {
    case IconShape::Article:
        return article(filled);
    case IconShape::Tune:
        return tune(filled);
    case IconShape::Person:
        return person(filled);
    case IconShape::Fullscreen:
        return corners(false);
    case IconShape::FullscreenExit:
        return corners(true);
    case IconShape::Refresh:
        return refresh();
    case IconShape::Search:
        return search();
    case IconShape::SearchOff:
        return withSlash(search());
    case IconShape::Cloud:
        return strokeOf(cloudOutline());
    case IconShape::CloudOff:
        return withSlash(strokeOf(cloudOutline()));
    case IconShape::Close:
        return close();
    case IconShape::History:
        return history();
    case IconShape::HistoryOff:
        return withSlash(history());
    case IconShape::Today:
        return today();
    case IconShape::ChevronRight:
        return chevronRight();
    case IconShape::ChevronDown:
        return chevronDown();
    case IconShape::OpenInNew:
        return openInNew();
    case IconShape::Add:
        return add();
    case IconShape::Delete:
        return bin();
    case IconShape::FactCheck:
        return factCheck();
    case IconShape::Hierarchy:
        return hierarchy();
    case IconShape::VerifiedUser:
        return verifiedUser();
    case IconShape::Lock:
        return lock();
    case IconShape::Clock:
        return clockFace();
    case IconShape::Globe:
        return globe();
    case IconShape::Speaker:
        return speaker();
    case IconShape::Speed:
        return speed();
    case IconShape::Play:
        return MediaIconPaths::play();
    case IconShape::Pause:
        return MediaIconPaths::pause();
    case IconShape::Stop:
        return MediaIconPaths::stop();
    case IconShape::SkipPrevious:
        return MediaIconPaths::skipPrevious();
    case IconShape::SkipNext:
        return MediaIconPaths::skipNext();
    }
    return {};
}
