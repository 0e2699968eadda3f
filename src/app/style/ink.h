#pragma once

#include <QColor>

// The named colours of the program. A widget asks for a role, never for a colour value: the
// palette in force (light or dark, see Palette and Appearance) decides what the role looks like.
enum class Ink {
    // Surfaces
    Page, // the window's background, behind pages and lists
    Rail, // the navigation rail
    Card, // cards, fields, outlined buttons
    Dialog, // dialogs and the tutorial
    Chip, // chips, banners, keycaps, the hover tint of cards in dialogs

    // Lines
    Border, // card and chip outlines
    Divider, // dividers between rows and beside the rail

    // Text
    Heading, // headings, app-bar text, selected destinations
    Body, // running text
    Secondary, // muted text: hints, counts, sources
    OnAccent, // text and marks on an accent fill

    // Accent
    Accent, // filled buttons, switches, the mark's cells
    AccentHover, // a filled button under the pointer
    AccentEnd, // right end of the app bar's accent line
    AccentText, // text and icons in the accent colour on a surface (links, text buttons)
    FocusRing, // where the keyboard is
    Progress, // progress rings

    // Badges (label and outline); their meaning stays in every look
    Important, // "重要"
    Verified, // green: several independent sources
    SingleSource, // orange: one source, to be checked
    Suspicious, // red: doubtful
    Pending, // grey: not yet checked
    Error, // error lines in forms and lists

    // Tints and states
    DisclaimerTint, // the brief's disclaimer box, with its own opacity
    Hover, // round icon buttons under the pointer
    Pressed, // round icon buttons held down
    RailSelected, // the selected destination's pill
    RailHover, // a destination under the pointer
    RailPressed, // a destination held down
    IconDisabled, // pictures of disabled controls
    SwitchOff, // the track of a switch that is off
    SwitchThumb, // the thumb of a switch

    // Pieces of single screens
    MessageBar, // the transient message bar
    MessageText, // its text
    TagText, // the "自定义" tag of a topic
    TagGround, // its background
    WelcomeBadge, // the round picture behind a tutorial slide's icon
    WelcomeStep, // the tutorial's dots of the other slides

    Count
};

// The role's colour in the palette in force.
QColor ink(Ink role);
