#pragma once

#include <QString>

// The Chinese texts of the cloud search dialog, in one place.
namespace CloudSearchTexts {

// Title: "云端搜索 · " + query.
inline const QString titlePrefix = QStringLiteral("云端搜索 · ");

inline const QString failed = QStringLiteral("搜索失败");
inline const QString retry = QStringLiteral("重试");
inline const QString noHits = QStringLiteral("没有匹配的历史文章");

// Hit tile.
inline const QString untitled = QStringLiteral("（无标题）");
inline const QString metaSeparator = QStringLiteral(" · ");
inline const QString openTip = QStringLiteral("在浏览器中打开原文");
inline const QString cannotOpen = QStringLiteral("无法打开原文链接（地址为空或不受支持）");

// Footer: "已显示 " + shown + " / " + total + " 条"; "加载更多失败：" + error.
inline const QString shownPrefix = QStringLiteral("已显示 ");
inline const QString shownSeparator = QStringLiteral(" / ");
inline const QString shownSuffix = QStringLiteral(" 条");
inline const QString loadMore = QStringLiteral("加载更多");
inline const QString loadMoreFailedPrefix = QStringLiteral("加载更多失败：");

inline const QString close = QStringLiteral("关闭");

} // namespace CloudSearchTexts
