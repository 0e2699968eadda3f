#pragma once

#include <QString>

// Every text of the home frame: rail and app bar.
namespace HomeTexts {

inline const QString tagline = QStringLiteral("每日行业信息 · 多源核实");

inline const QString briefLabel = QStringLiteral("日报");
inline const QString topicsLabel = QStringLiteral("订阅");
inline const QString settingsLabel = QStringLiteral("我的");

inline const QString briefTitle = QStringLiteral("今日日报");
inline const QString topicsTitle = QStringLiteral("订阅管理");
inline const QString settingsTitle = QStringLiteral("我的");
// What screen readers add to the app-bar title (Qt has no heading role to give it).
inline const QString titleDescription = QStringLiteral("页面标题");

// Tooltips, and the accessible names of the icon-only buttons.
inline const QString enterFullscreen = QStringLiteral("全屏 (F11)");
inline const QString exitFullscreen = QStringLiteral("退出全屏 (F11)");
inline const QString refreshBrief = QStringLiteral("刷新日报");

} // namespace HomeTexts
