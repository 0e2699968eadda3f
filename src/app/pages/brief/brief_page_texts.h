#pragma once

#include <QString>

// The Chinese texts of the brief page, in one place.
namespace BriefPageTexts {

inline const QString filterHint = QStringLiteral("设备端即时过滤；点云图标搜索全部历史");
inline const QString cloudSearchTip = QStringLiteral("云端搜索全部历史");
inline const QString clearTip = QStringLiteral("清空");
inline const QString history = QStringLiteral("历史");
// What screen readers call the list of cards.
inline const QString listName = QStringLiteral("日报条目");

// Date banner: "正在查看 " + date + " 的日报".
inline const QString viewingPrefix = QStringLiteral("正在查看 ");
inline const QString viewingSuffix = QStringLiteral(" 的日报");
inline const QString backToToday = QStringLiteral("回到今天");

// Filter result line: "搜索到 " + N + " 条"; "设备端 · 今日日报" or "设备端 · " + date + " 日报".
inline const QString foundPrefix = QStringLiteral("搜索到 ");
inline const QString foundSuffix = QStringLiteral(" 条");
inline const QString scopeToday = QStringLiteral("设备端 · 今日日报");
inline const QString scopePastPrefix = QStringLiteral("设备端 · ");
inline const QString scopePastSuffix = QStringLiteral(" 日报");

// No match in the lead row.
inline const QString noMatchPastDay = QStringLiteral("这天的日报里没有匹配的内容");
inline const QString noMatchToday = QStringLiteral("今日日报里没有匹配的内容");

// Today's placeholders: failed, and empty ("<date> 的内容还在路上…" when the date is known).
inline const QString todayFailed = QStringLiteral("今天的日报暂时没加载出来");
inline const QString tryAgain = QStringLiteral("再试一次");
inline const QString todayEmpty = QStringLiteral("今天还没有新内容");
inline const QString onItsWayAfterDate = QStringLiteral(" 的内容还在路上。点右上角刷新看看，或者晚点再来。");
inline const QString onItsWay = QStringLiteral("内容还在路上。点右上角刷新看看，或者晚点再来。");
inline const QString refreshToSee = QStringLiteral("刷新看看");

// Past-day placeholders.
inline const QString pastDayFailed = QStringLiteral("这天的日报没加载出来");
inline const QString retry = QStringLiteral("重试");
inline const QString emptyEmoji = QStringLiteral("📭");
inline const QString pastDayEmptySuffix = QStringLiteral(" 没有日报内容");

// A brief read from the local store instead of the backend ("离线副本 · 08:12 更新"; an older
// day "显示 12-17 的日报 · 离线副本 · 12-17 08:12 更新"); when the backend could not be reached
// the banner above the list says so ("网络不可用，显示离线副本 · 08:12 更新" or "网络不可用，显示
// 12-17 的日报") and offers "重试". Fetch times of another day carry their date.
inline const QString storedCopy = QStringLiteral("离线副本");
inline const QString storedSeparator = QStringLiteral(" · ");
inline const QString storedUpdatedSuffix = QStringLiteral(" 更新");
inline const QString storedOlderDayPrefix = QStringLiteral("显示 ");
inline const QString storedOlderDaySuffix = QStringLiteral(" 的日报");
inline const QString offlinePrefix = QStringLiteral("网络不可用，");
inline const QString offlineStoredCopy = QStringLiteral("显示离线副本");

} // namespace BriefPageTexts
