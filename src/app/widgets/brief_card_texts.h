#pragma once

#include <QString>

// The Chinese texts of the brief header, the item cards and their badges, in one place.
namespace BriefCardTexts {

// Header: date + " · " + count + " 条 · 已核实 " + verified.
inline const QString headerSeparator = QStringLiteral(" · ");
inline const QString headerItemsSuffix = QStringLiteral(" 条 · 已核实 ");
inline const QString personalized = QStringLiteral("已按订阅个性化");

// Card.
inline const QString readMark = QStringLiteral("已读");
inline const QString machineTranslated = QStringLiteral("机器翻译 · 原文保留");
inline const QString bullet = QStringLiteral("•");
inline const QString impactPrefix = QStringLiteral("影响分析：");
inline const QString sourcesPrefix = QStringLiteral("信源：");
inline const QString sourcesSeparator = QStringLiteral(" / ");

// Badges.
inline const QString important = QStringLiteral("重要");
inline const QString verified = QStringLiteral("已核实·多信源");
inline const QString singleSource = QStringLiteral("单信源·待复核");
inline const QString suspicious = QStringLiteral("存疑");
inline const QString pending = QStringLiteral("待确认");
inline const QString confidencePrefix = QStringLiteral("置信度 ");
inline const QString confidenceSuffix = QStringLiteral("%");
inline const QString sourceLanguagePrefix = QStringLiteral("原文：");

// What the badges mean: their tooltips, and what screen readers add after their labels.
inline const QString importantMeaning = QStringLiteral("重要：这条消息影响面大，建议优先阅读。");
inline const QString verifiedMeaning = QStringLiteral(
    "已核实·多信源：多个相互独立的信源都报道了这件事，内容已交叉核对。");
inline const QString singleSourceMeaning = QStringLiteral("单信源·待复核：目前只有一个信源报道，还没有其他来源印证。");
inline const QString suspiciousMeaning = QStringLiteral("存疑：信源之间说法矛盾或来源不可靠，请谨慎看待。");
inline const QString pendingMeaning = QStringLiteral("待确认：核实还没有结果，暂时无法判断真伪。");
// Confidence: what the number is, then what its level says.
inline const QString confidenceMeaning = QStringLiteral("置信度：对这条消息准确程度的估计，越高越可信。");
inline const QString confidenceHigh = QStringLiteral("当前为高置信度，多方信息一致。");
inline const QString confidenceMedium = QStringLiteral("当前为中等置信度，部分细节有待印证。");
inline const QString confidenceLow = QStringLiteral("当前为低置信度，请以原始来源为准。");
// Percentages from which a confidence counts as high or medium.
inline constexpr double confidenceHighFrom = 80;
inline constexpr double confidenceMediumFrom = 50;

// Read state, for screen readers (the card shows only the read mark).
inline const QString unreadMark = QStringLiteral("未读");

} // namespace BriefCardTexts
