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

} // namespace BriefCardTexts
