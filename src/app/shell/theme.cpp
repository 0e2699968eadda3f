#include "shell/theme.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>

namespace Theme {

QStringList fontFamilies()
{
    return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Segoe UI"),
            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")};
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
