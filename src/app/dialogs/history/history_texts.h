#pragma once

#include <QString>

// The Chinese texts of the history dialog, in one place.
namespace HistoryTexts {

// Title: "历史日报 · 近 " + window days + " 天".
inline const QString titlePrefix = QStringLiteral("历史日报 · 近 ");
inline const QString titleSuffix = QStringLiteral(" 天");

// Failure placeholder.
inline const QString failed = QStringLiteral("历史日报没加载出来");
inline const QString retry = QStringLiteral("重试");

// Summary card: "近 " + window days + " 天总结"; start + " ~ " + end.
inline const QString summaryPrefix = QStringLiteral("近 ");
inline const QString summarySuffix = QStringLiteral(" 天总结");
inline const QString rangeSeparator = QStringLiteral(" ~ ");
inline const QString bullet = QStringLiteral("•");
inline const QString ruleBasedMethod = QStringLiteral("规则汇总（复用已生成摘要，非 AI 重新生成）");
inline const QString otherMethodPrefix = QStringLiteral("汇总方式：");

// Day card: count + " 条 · 重要 " + important count.
inline const QString countSuffix = QStringLiteral(" 条 · 重要 ");
inline const QString current = QStringLiteral("当前");
inline const QString important = QStringLiteral("重要");

inline const QString hint = QStringLiteral("点击日期可加载该日日报，也可以直接回到今天。");
inline const QString emptyEmoji = QStringLiteral("📭");
// Names 30 days whatever window the backend reports.
inline const QString empty = QStringLiteral("最近 30 天没有可回看的历史日报");

// Actions.
inline const QString backToToday = QStringLiteral("回到今天");
inline const QString close = QStringLiteral("关闭");

} // namespace HistoryTexts
