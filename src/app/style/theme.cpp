#include "style/theme.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>

namespace Theme {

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

    QPalette palette = application.palette();
    palette.setColor(QPalette::Window, pageBackground);
    palette.setColor(QPalette::Base, cardBackground);
    palette.setColor(QPalette::AlternateBase, chipBackground);
    palette.setColor(QPalette::Text, bodyText);
    palette.setColor(QPalette::WindowText, bodyText);
    palette.setColor(QPalette::ButtonText, bodyText);
    palette.setColor(QPalette::Button, cardBackground);
    palette.setColor(QPalette::Highlight, seed);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, secondaryText);
    palette.setColor(QPalette::ToolTipBase, cardBackground);
    palette.setColor(QPalette::ToolTipText, bodyText);
    palette.setColor(QPalette::Link, seed);
    application.setPalette(palette);
}

} // namespace Theme
