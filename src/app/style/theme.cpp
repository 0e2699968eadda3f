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

// What the application had before the program gave it a palette, and the style it came with.
struct Platform
{
    QPalette palette;
    QString styleName;
};

const Platform &platform(QApplication &application)
{
    static const Platform original{application.palette(), application.style()->name()};
    return original;
}

void useStyle(QApplication &application, const QString &name)
{
    if (application.style()->name().compare(name, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle *style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

} // namespace

QStringList fontFamilies()
{
    // Where the Windows fonts are missing (Linux), WenQuanYi Micro Hei comes first: it is drawn
    // after the same model as YaHei, and its one small TrueType file is a fraction of the memory
    // that the two weights of Noto Sans CJK take once a page of Chinese is on screen (bold is
    // synthesised from the regular face). Noto Sans CJK covers what it lacks.
    return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Segoe UI"),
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
    application.setApplicationDisplayName(applicationTitle);
    application.setFont(baseFont());
    // The built-in controls speak English (United States); the program's own texts are Chinese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applyPalette(application, Appearance::current().palette());
}

void applyPalette(QApplication &application, const Palette &colours)
{
    const Platform &original = platform(application);
    // The platform's own style draws the light look; some (Windows') ignore a dark palette.
    useStyle(application, colours.isDark() ? QStringLiteral("Fusion") : original.styleName);

    QPalette palette = original.palette;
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
