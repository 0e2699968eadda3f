#pragma once

#include "style/palette.h"

#include <QObject>
#include <QString>

#include <optional>

// The look in force and the size of the reading text, for the whole program. Widgets read the
// palette when they paint (ink()) or bind their colours to it (WidgetLook); nothing else
// decides a colour. A change of look first gives the application its new palette (every
// widget hears QEvent::PaletteChange and may drop what it painted before), then tells the
// bound widgets (lookChanged) and repaints every window.
class Appearance final : public QObject
{
    Q_OBJECT

public:
    // What the user chose on the "我的" page; FollowSystem takes the system's setting.
    enum class Choice { FollowSystem, Light, Dark };

    static constexpr int minTextPercent = 80;
    static constexpr int maxTextPercent = 200;
    static constexpr int textStep = 10;
    static constexpr int normalTextPercent = 100;

    // The program's one appearance.
    static Appearance &current();

    Choice choice() const { return m_choice; }
    void setChoice(Choice choice);
    // The system's setting, as the platform last reported it (light until then).
    bool systemPrefersDark() const { return m_systemDark; }
    void setSystemPrefersDark(bool dark);

    Palette::Look look() const { return m_look; }
    const Palette &palette() const { return Palette::of(m_look); }

    // The reading text in percent of its normal size: 80 to 200 in steps of 10.
    int textPercent() const { return m_textPercent; }
    qreal textFactor() const { return m_textPercent / 100.0; }
    // Clamped to the range and taken to the nearest step.
    void setTextPercent(int percent);
    void enlargeText() { setTextPercent(m_textPercent + textStep); }
    void shrinkText() { setTextPercent(m_textPercent - textStep); }
    void resetText() { setTextPercent(normalTextPercent); }

    // Stable names of the choices ("system", "light", "dark"), for files.
    static QString choiceName(Choice choice);
    static std::optional<Choice> choiceNamed(const QString &name);

signals:
    // The application has its new palette; bound colours are to be applied again.
    void lookChanged();
    void choiceChanged();
    void textScaleChanged();

private:
    Appearance() = default;
    void updateLook();

    Choice m_choice = Choice::FollowSystem;
    bool m_systemDark = false;
    Palette::Look m_look = Palette::Look::Light;
    int m_textPercent = normalTextPercent;
};
