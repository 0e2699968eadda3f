#pragma once

#include <QString>

// The Chinese texts of the article detail dialog, in one place.
namespace ArticleDetailTexts {

// What screen readers call the scrolling column of the item's texts.
inline const QString contentName = QStringLiteral("条目详情");
inline const QString translatedNote = QStringLiteral("以下为机器翻译，原文保留在卡片中");
inline const QString keyPointsHeading = QStringLiteral("要点");
inline const QString impactHeading = QStringLiteral("影响");
inline const QString bullet = QStringLiteral("•");
// "外文原文（" + source language name + "）"
inline const QString originalHeadingPrefix = QStringLiteral("外文原文（");
inline const QString originalHeadingSuffix = QStringLiteral("）");
inline const QString originalNote = QStringLiteral("以下为原文，可对照阅读；译文由机器生成，可能存在误差。");
inline const QString originalKeyPointPrefix = QStringLiteral("• ");
inline const QString sourcesHeading = QStringLiteral("信源");
inline const QString noSources = QStringLiteral("（后端未提供信源）");
// Between a source's domain and its address.
inline const QString sourceUrlSeparator = QStringLiteral("  ");
inline const QString notice = QStringLiteral(
    "内容由程序聚合公开信息并由 AI / 规则辅助提炼，可能存在误差；不构成投资建议，请以原始来源为准。");
inline const QString close = QStringLiteral("关闭");
// Reading the item aloud, in the language shown or in its own.
inline const QString readAloud = QStringLiteral("朗读");
inline const QString readOriginalAloud = QStringLiteral("朗读原文");

} // namespace ArticleDetailTexts
