#pragma once

#include "style/ink.h"

#include <QColor>
#include <QString>

#include <array>

// One look's colour for every role. The light palette holds the colours the program has
// always had; the dark one is the same design in calm dark blue-greys, its badges keeping
// their meaning (red important or doubtful, green verified, orange single source, grey pending).
class Palette final
{
public:
    enum class Look { Light, Dark };

    static const Palette &light();
    static const Palette &dark();
    static const Palette &of(Look look);

    Look look() const { return m_look; }
    bool isDark() const { return m_look == Look::Dark; }
    QColor operator[](Ink role) const { return m_colours[static_cast<std::size_t>(role)]; }

    // The role's name in code ("Heading"), for messages and tests.
    static QString name(Ink role);

private:
    explicit Palette(Look look);
    void set(Ink role, QColor colour) { m_colours[static_cast<std::size_t>(role)] = colour; }

    Look m_look;
    std::array<QColor, static_cast<std::size_t>(Ink::Count)> m_colours;
};
