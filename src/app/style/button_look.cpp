#include "style/button_look.h"

#include "style/theme.h"

#include <QAbstractButton>
#include <QString>

namespace ButtonLook {

namespace {

QString hex(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

void apply(QAbstractButton &button, const QString &sheet)
{
    button.setStyleSheet(sheet);
    button.setCursor(Qt::PointingHandCursor);
}

} // namespace

void makeFilled(QAbstractButton &button)
{
    // The focus ring takes the place of a transparent border: the button keeps its size.
    apply(button, QStringLiteral("QAbstractButton { background: %1; color: white; border: 2px solid transparent;"
                                 " border-radius: 18px; padding: 6px 20px; min-height: 20px; font-weight: 600; }"
                                 "QAbstractButton:hover { background: %2; }"
                                 "QAbstractButton:focus { outline: none; border-color: %3; }"
                                 "QAbstractButton:disabled { background: %4; color: %5; }")
                      .arg(hex(Theme::seed), hex(Theme::seed.darker(112)), hex(Theme::heading),
                           hex(Theme::border), hex(Theme::secondaryText)));
}

void makeOutlined(QAbstractButton &button)
{
    apply(button, QStringLiteral("QAbstractButton { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: 18px; padding: 7px 16px; }"
                                 "QAbstractButton:hover { background: %4; }"
                                 "QAbstractButton:focus { border-color: %2; }")
                      .arg(hex(Theme::cardBackground), hex(Theme::seed), hex(Theme::border),
                           hex(Theme::chipBackground)));
}

void makeText(QAbstractButton &button)
{
    apply(button, QStringLiteral("QAbstractButton { background: transparent; color: %1; border: none;"
                                 " border-radius: 16px; padding: 6px 12px; min-height: 20px; font-weight: 600; }"
                                 "QAbstractButton:hover { background: %2; }"
                                 "QAbstractButton:focus { background: %2; }")
                      .arg(hex(Theme::seed), hex(Theme::chipBackground)));
}

} // namespace ButtonLook
