#pragma once

#include <QString>

// The Chinese texts of the topics page (订阅) and its dialogs, in one place.
namespace TopicTexts {

inline const QString loadFailed = QStringLiteral("订阅暂时没加载出来");
inline const QString tryAgain = QStringLiteral("再试一次");

// Header: "已订阅 " + count + " / " + limit.
inline const QString subscribedPrefix = QStringLiteral("已订阅 ");
inline const QString subscribedSeparator = QStringLiteral(" / ");
inline const QString addCustom = QStringLiteral("自定义订阅");
inline const QString noTopics = QStringLiteral("还没有订阅主题。订阅后，日报会按你的关注方向筛选内容。");

// Topic card.
inline const QString presetTag = QStringLiteral("预设");
inline const QString keywordSeparator = QStringLiteral(" · ");
inline const QString noKeywords = QStringLiteral("无关键词");
inline const QString deleteTip = QStringLiteral("删除");
inline const QString switchedOn = QStringLiteral("已开启");
inline const QString switchedOff = QStringLiteral("已关闭");

inline const QString presetsHeading = QStringLiteral("预设行业");

// Custom topic dialog.
inline const QString customTitle = QStringLiteral("自定义订阅");
inline const QString nameLabel = QStringLiteral("主题名");
inline const QString nameHint = QStringLiteral("例如：固态电池");
inline const QString keywordsLabel = QStringLiteral("关键词");
inline const QString keywordsHint = QStringLiteral("用逗号分隔，例如：固态电池, 半固态, 硫化物");
inline const QString cancel = QStringLiteral("取消");
inline const QString add = QStringLiteral("添加");

// Delete confirmation: "确定不再关注「" + name + "」吗？".
inline const QString deleteTitle = QStringLiteral("删除订阅");
inline const QString deleteQuestionPrefix = QStringLiteral("确定不再关注「");
inline const QString deleteQuestionSuffix = QStringLiteral("」吗？");
inline const QString deleteConfirm = QStringLiteral("删除");

// Messages: prefix + the error's text form, or prefix + name + "」".
inline const QString saveFailed = QStringLiteral("保存失败：");
inline const QString subscribeFailed = QStringLiteral("订阅失败：");
inline const QString addFailed = QStringLiteral("添加失败：");
inline const QString deleteFailed = QStringLiteral("删除失败：");
inline const QString nameRequired = QStringLiteral("主题名不能为空");
inline const QString subscribedPrefixMessage = QStringLiteral("已订阅「");
inline const QString addedPrefix = QStringLiteral("已添加「");
inline const QString deletedPrefix = QStringLiteral("已删除「");
inline const QString quoteEnd = QStringLiteral("」");

} // namespace TopicTexts
