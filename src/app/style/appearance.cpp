#include "style/appearance.h"

#include "style/theme.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

Appearance &Appearance::current()
{
    static Appearance appearance;
    return appearance;
}

void Appearance::setChoice(Choice choice)
{
    if (choice == m_choice)
        return;
    m_choice = choice;
    emit choiceChanged();
    updateLook();
}

void Appearance::setSystemPrefersDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    m_systemDark = dark;
    updateLook();
}

void Appearance::setTextPercent(int percent)
{
    const int stepped = int(std::lround(double(percent) / textStep)) * textStep;
    const int clamped = std::clamp(stepped, minTextPercent, maxTextPercent);
    if (clamped == m_textPercent)
        return;
    m_textPercent = clamped;
    emit textScaleChanged();
}

void Appearance::updateLook()
{
    const bool dark = m_choice == Choice::Dark || (m_choice == Choice::FollowSystem && m_systemDark);
    const Palette::Look look = dark ? Palette::Look::Dark : Palette::Look::Light;
    if (look == m_look)
        return;
    m_look = look;
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (application)
        Theme::applyPalette(*application, palette());
    emit lookChanged();
    // Widgets that paint themselves read the palette when they paint.
    if (application) {
        for (QWidget *widget : QApplication::allWidgets())
            widget->update();
    }
}

QString Appearance::choiceName(Choice choice)
{
    switch (choice) {
    case Choice::Light:
        return QStringLiteral("light");
    case Choice::Dark:
        return QStringLiteral("dark");
    case Choice::FollowSystem:
        break;
    }
    return QStringLiteral("system");
}

std::optional<Appearance::Choice> Appearance::choiceNamed(const QString &name)
{
    for (Choice choice : {Choice::FollowSystem, Choice::Light, Choice::Dark}) {
        if (name == choiceName(choice))
            return choice;
    }
    return std::nullopt;
}

QColor ink(Ink role)
{
    return Appearance::current().palette()[role];
}
