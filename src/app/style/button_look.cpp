#include "style/button_look.h"

#include "style/ink.h"
#include "style/widget_look.h"

#include <QAbstractButton>
#include <QString>

namespace ButtonLook {

namespace {

QString hex(Ink role)
{
    return ink(role).name(QColor::HexRgb);
}

void apply(QAbstractButton &button, std::function<QString()> sheet)
{
    WidgetLook::setStyleSheet(button, std::move(sheet));
    button.setCursor(Qt::PointingHandCursor);
}

} // namespace

void makeFilled(QAbstractButton &button)
{
    // The focus ring takes the place of a transparent border: the button keeps its size.
    apply(button, [] {
        return QStringLiteral("QAbstractButton { background: %1; color: %6; border: 2px solid transparent;"
                              " border-radius: 18px; padding: 6px 20px; min-height: 20px; font-weight: 600; }"
                              "QAbstractButton:hover { background: %2; }"
                              "QAbstractButton:focus { outline: none; border-color: %3; }"
                              "QAbstractButton:disabled { background: %4; color: %5; }")
            .arg(hex(Ink::Accent), hex(Ink::AccentHover), hex(Ink::Heading), hex(Ink::Border), hex(Ink::Secondary),
                 hex(Ink::OnAccent));
    });
}

void makeOutlined(QAbstractButton &button)
{
    apply(button, [] {
        return QStringLiteral("QAbstractButton { background: %1; color: %2; border: 1px solid %3;"
                              " border-radius: 18px; padding: 7px 16px; }"
                              "QAbstractButton:hover { background: %4; }"
                              "QAbstractButton:focus { border-color: %5; }")
            .arg(hex(Ink::Card), hex(Ink::AccentText), hex(Ink::Border), hex(Ink::Chip), hex(Ink::FocusRing));
    });
}

void makeText(QAbstractButton &button)
{
    apply(button, [] {
        return QStringLiteral("QAbstractButton { background: transparent; color: %1; border: none;"
                              " border-radius: 16px; padding: 6px 12px; min-height: 20px; font-weight: 600; }"
                              "QAbstractButton:hover { background: %2; }"
                              "QAbstractButton:focus { background: %2; }")
            .arg(hex(Ink::AccentText), hex(Ink::Chip));
    });
}

} // namespace ButtonLook
