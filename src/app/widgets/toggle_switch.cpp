#include "widgets/toggle_switch.h"

#include "style/ink.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 22;
constexpr int kThumbInset = 3;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A click leaves the state alone (nextCheckState does nothing) and asks for the other one.
    connect(this, &QAbstractButton::clicked, this, [this] { emit toggleRequested(!isChecked()); });
    // toggle() (a screen reader's action) flips the state directly: it is put back and asked for.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_settingValue)
            return;
        setOn(!on);
        emit toggleRequested(on);
    });
}

void ToggleSwitch::setOn(bool on)
{
    m_settingValue = true;
    setChecked(on);
    m_settingValue = false;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return {kWidth + 4, kHeight + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(2, (height() - kHeight) / 2.0, kWidth, kHeight);
    const bool on = isChecked();
    QColor trackColour = ink(on ? Ink::Accent : Ink::SwitchOff);
    if (!isEnabled())
        trackColour.setAlphaF(0.4);
    if (hasFocus()) {
        painter.setPen(QPen(ink(Ink::Heading), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), kHeight / 2.0 + 2, kHeight / 2.0 + 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColour);
    painter.drawRoundedRect(track, kHeight / 2.0, kHeight / 2.0);
    const qreal thumb = kHeight - 2 * kThumbInset;
    const qreal x = on ? track.right() - kThumbInset - thumb : track.left() + kThumbInset;
    painter.setBrush(ink(Ink::SwitchThumb));
    painter.drawEllipse(QRectF(x, track.top() + kThumbInset, thumb, thumb));
}
