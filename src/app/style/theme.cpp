#include "style/theme.h"

#include "style/appearance.h"
#include "style/palette.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace Theme {

namespace {

// Fusion in both looks and on every platform: the style the screens are drawn and tested in.
// Windows' own style ignores a dark palette, and a change of style while the program runs
// leaves widgets that the old style polished (style-sheeted ones, scroll bars) in its colours.
void useFusion(QApplication &application)
{
    if (application.style()->name().compare(QLatin1String("Fusion"), Qt::CaseInsensitive) == 0)
        return;
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
}

} // namespace

QStringList fontFamilies()
{
    // Where the Windows fonts are missing (Linux), WenQuanYi Micro Hei comes first: it is drawn
    // after the same model as YaHei, and its one small TrueType file is a fraction of the memory
    // that the two weights of Noto Sans CJK take once a page of Chinese is on screen (bold is
    // synthesised from the regular face). Noto Sans CJK covers what it lacks.
    return {QStringLiteral("Microsoft YaHei UI"),  QStringLiteral("Microsoft YaHei"),  QStringLiteral("Segoe UI"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")};
}

QFont baseFont()
{
    QFont font;
    font.setFamilies(fontFamilies());
    font.setPointSizeF(10);
    return font;
}

void apply(QApplication &application)
{
    // The style first: setting one gives the application the style's font.
    useFusion(application);
    application.setApplicationDisplayName(applicationTitle);
    application.setFont(baseFont());
    // The built-in controls speak English (United States); the program's own texts are Chinese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applyPalette(application, Appearance::current().palette());
}

void applyPalette(QApplication &application, const Palette &colours)
{
    useFusion(application);
    // Fusion's own palette under the roles set here: the same bevels and shadows everywhere,
    // whatever the desktop's colour settings.
    QPalette palette = application.style()->standardPalette();
    palette.setColor(QPalette::Window, colours[Ink::Page]);
    palette.setColor(QPalette::Base, colours[Ink::Card]);
    palette.setColor(QPalette::AlternateBase, colours[Ink::Chip]);
    palette.setColor(QPalette::Text, colours[Ink::Body]);
    palette.setColor(QPalette::WindowText, colours[Ink::Body]);
    palette.setColor(QPalette::ButtonText, colours[Ink::Body]);
    palette.setColor(QPalette::Button, colours[Ink::Card]);
    palette.setColor(QPalette::Highlight, colours[Ink::Accent]);
    palette.setColor(QPalette::HighlightedText, colours[Ink::OnAccent]);
    palette.setColor(QPalette::PlaceholderText, colours[Ink::Secondary]);
    palette.setColor(QPalette::ToolTipBase, colours[Ink::Card]);
    palette.setColor(QPalette::ToolTipText, colours[Ink::Body]);
    palette.setColor(QPalette::Link, colours[Ink::AccentText]);
    if (colours.isDark()) {
        // The bevels and shadows of the built-in controls, and their disabled text.
        palette.setColor(QPalette::Light, colours[Ink::Border].lighter(130));
        palette.setColor(QPalette::Midlight, colours[Ink::Border]);
        palette.setColor(QPalette::Mid, colours[Ink::Divider]);
        palette.setColor(QPalette::Dark, colours[Ink::Page].darker(130));
        palette.setColor(QPalette::Shadow, colours[Ink::Page].darker(200));
        palette.setColor(QPalette::BrightText, colours[Ink::OnAccent]);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, colours[Ink::IconDisabled]);
    }
    application.setPalette(palette);
}

} // namespace Theme
