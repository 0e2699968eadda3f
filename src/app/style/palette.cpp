#include "style/palette.h"

namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

QColor withOpacity(QRgb value, float opacity)
{
    QColor colour = QColor::fromRgb(value);
    colour.setAlphaF(opacity);
    return colour;
}

} // namespace

Palette::Palette(Look look)
    : m_look(look)
{
    if (look == Look::Light) {
        // The program's own look: page #F5F8FC, cards white with #E3EAF3 borders, headings
        // #1F4E79, body #1F2937, secondary #6B7794, the seed #1A73E8. Where the colour is only
        // named (orange, grey) or derived from the seed (text in the accent), the shade is the
        // darkest that still reads as it, so small labels keep 4.5:1 on the chip background.
        set(Ink::Page, rgb(0xF5F8FC));
        set(Ink::Rail, rgb(0xF7F9FC));
        set(Ink::Card, rgb(0xFFFFFF));
        set(Ink::Dialog, rgb(0xFFFFFF));
        set(Ink::Chip, rgb(0xF2F6FB));
        set(Ink::Border, rgb(0xE3EAF3));
        set(Ink::Divider, rgb(0xE3EAF3));
        set(Ink::Heading, rgb(0x1F4E79));
        set(Ink::Body, rgb(0x1F2937));
        set(Ink::Secondary, rgb(0x6B7794));
        set(Ink::OnAccent, rgb(0xFFFFFF));
        set(Ink::Accent, rgb(0x1A73E8));
        set(Ink::AccentHover, rgb(0x1A73E8).darker(112));
        set(Ink::AccentEnd, rgb(0x4285F4));
        set(Ink::AccentText, rgb(0x1967D2));
        set(Ink::FocusRing, rgb(0x1A73E8));
        set(Ink::Progress, rgb(0x1A73E8));
        set(Ink::Important, rgb(0xB42318));
        set(Ink::Verified, rgb(0x2E7D32));
        set(Ink::SingleSource, rgb(0xB35300));
        set(Ink::Suspicious, rgb(0xD32F2F));
        set(Ink::Pending, rgb(0x6B6B6B));
        set(Ink::Error, rgb(0xD32F2F));
        set(Ink::DisclaimerTint, withOpacity(0xFFC107, 0.08f));
        set(Ink::Hover, rgb(0xE8EEF6));
        set(Ink::Pressed, rgb(0xDCE5F0));
        set(Ink::RailSelected, rgb(0xE1ECFC));
        set(Ink::RailHover, rgb(0xECF1F8));
        set(Ink::RailPressed, rgb(0xE3EAF3));
        set(Ink::IconDisabled, rgb(0xB8C2D0));
        set(Ink::SwitchOff, rgb(0xE3EAF3).darker(115));
        set(Ink::SwitchThumb, rgb(0xFFFFFF));
        set(Ink::MessageBar, rgb(0x323A46));
        set(Ink::MessageText, rgb(0xFFFFFF));
        set(Ink::TagText, rgb(0x0D47A1));
        set(Ink::TagGround, rgb(0xE3F2FD));
        set(Ink::WelcomeBadge, rgb(0xE8F0FE));
        set(Ink::WelcomeStep, rgb(0xD5DDE8));
        return;
    }
    // Dark: blue-grey surfaces that grow lighter as they come forward (page, card, dialog,
    // chip), never black; text and accents in light tints of the same hues.
    set(Ink::Page, rgb(0x161B22));
    set(Ink::Rail, rgb(0x1B212A));
    set(Ink::Card, rgb(0x1F2630));
    set(Ink::Dialog, rgb(0x232B36));
    set(Ink::Chip, rgb(0x283140));
    set(Ink::Border, rgb(0x344052));
    set(Ink::Divider, rgb(0x2E3846));
    set(Ink::Heading, rgb(0x9CC3EE));
    set(Ink::Body, rgb(0xE3E8EF));
    set(Ink::Secondary, rgb(0x9AA6B8));
    set(Ink::OnAccent, rgb(0xFFFFFF));
    set(Ink::Accent, rgb(0x2F74D8));
    set(Ink::AccentHover, rgb(0x2F74D8).darker(112));
    set(Ink::AccentEnd, rgb(0x5A9BF6));
    set(Ink::AccentText, rgb(0x7FB2FF));
    set(Ink::FocusRing, rgb(0x7FB2FF));
    set(Ink::Progress, rgb(0x5A9BF6));
    set(Ink::Important, rgb(0xFF8A80));
    set(Ink::Verified, rgb(0x6FCF7F));
    set(Ink::SingleSource, rgb(0xFFB454));
    set(Ink::Suspicious, rgb(0xFF7B72));
    set(Ink::Pending, rgb(0xAEB6C2));
    set(Ink::Error, rgb(0xFF8A80));
    set(Ink::DisclaimerTint, withOpacity(0xFFC107, 0.12f));
    set(Ink::Hover, rgb(0x2A3340));
    set(Ink::Pressed, rgb(0x323D4C));
    set(Ink::RailSelected, rgb(0x24364F));
    set(Ink::RailHover, rgb(0x222A35));
    set(Ink::RailPressed, rgb(0x2A3340));
    set(Ink::IconDisabled, rgb(0x5B6677));
    set(Ink::SwitchOff, rgb(0x4A5567));
    set(Ink::SwitchThumb, rgb(0xFFFFFF));
    set(Ink::MessageBar, rgb(0xD9E0EA));
    set(Ink::MessageText, rgb(0x1A2029));
    set(Ink::TagText, rgb(0x9CC8FF));
    set(Ink::TagGround, rgb(0x1E3550));
    set(Ink::WelcomeBadge, rgb(0x1E3550));
    set(Ink::WelcomeStep, rgb(0x3A4657));
}

const Palette &Palette::light()
{
    static const Palette palette(Look::Light);
    return palette;
}

const Palette &Palette::dark()
{
    static const Palette palette(Look::Dark);
    return palette;
}

const Palette &Palette::of(Look look)
{
    return look == Look::Dark ? dark() : light();
}

QString Palette::name(Ink role)
{
    // In the order of the enumeration.
    static constexpr std::array<const char *, static_cast<std::size_t>(Ink::Count)> names = {
        "Page",        "Rail",         "Card",           "Dialog",      "Chip",       "Border",       "Divider",
        "Heading",     "Body",         "Secondary",      "OnAccent",    "Accent",     "AccentHover",  "AccentEnd",
        "AccentText",  "FocusRing",    "Progress",       "Important",   "Verified",   "SingleSource", "Suspicious",
        "Pending",     "Error",        "DisclaimerTint", "Hover",       "Pressed",    "RailSelected", "RailHover",
        "RailPressed", "IconDisabled", "SwitchOff",      "SwitchThumb", "MessageBar", "MessageText",  "TagText",
        "TagGround",   "WelcomeBadge", "WelcomeStep"};
    const auto index = static_cast<std::size_t>(role);
    return index < names.size() ? QString::fromLatin1(names[index]) : QStringLiteral("?");
}
