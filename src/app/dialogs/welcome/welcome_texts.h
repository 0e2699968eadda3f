#pragma once

#include <QString>

// The Chinese texts of the welcome tutorial, in one place.
namespace WelcomeTexts {

// The window's title: the name of the entry in "我的" that opens it again.
inline const QString windowTitle = QStringLiteral("使用教程");

inline const QString skip = QStringLiteral("稍后再看");
inline const QString next = QStringLiteral("下一步");
inline const QString start = QStringLiteral("开始看日报");
inline const QString rewatchHint = QStringLiteral("随时可以在「我的」里重看");

// What a screen reader says for the progress bars: "第 " + slide + " / " + count + " 页".
inline const QString pagePrefix = QStringLiteral("第 ");
inline const QString pageSeparator = QStringLiteral(" / ");
inline const QString pageSuffix = QStringLiteral(" 页");

// Slide 1: the verification labels.
inline const QString labelsStep = QStringLiteral("01 / 读日报");
inline const QString labelsTitle = QStringLiteral("先看标签，再看内容");
inline const QString labelsBody = QStringLiteral(
    "每天先看标签，再看内容。已核实的会写清依据，只有一家信源的也会坦白说。");
inline const QString labelsPoint1 = QStringLiteral("已核实 · 多信源：两家以上独立媒体报了同一件事");
inline const QString labelsPoint2 = QStringLiteral("单信源 · 待复核：只有一家，先当作未确认");
inline const QString labelsPoint3 = QStringLiteral("点开卡片，能看到关键要点和原文出处");

// Slide 2: the knowledge graph.
inline const QString graphStep = QStringLiteral("02 / 看谱系");
inline const QString graphTitle = QStringLiteral("日报可以翻过来看结构");
inline const QString graphBody = QStringLiteral("右上角轻点一下，日报会翻成知识谱系，行业关系和发展脉络一眼就能看到。");
inline const QString graphPoint1 = QStringLiteral("点节点右侧的 + 展开，点节点本身看说明");
inline const QString graphPoint2 = QStringLiteral("双指缩放，单指拖动");
inline const QString graphPoint3 = QStringLiteral("顶部芯片只列你订阅的行业");

// Slide 3: subscriptions and the daily push.
inline const QString subscribeStep = QStringLiteral("03 / 订阅与推送");
inline const QString subscribeTitle = QStringLiteral("订阅决定日报里出现什么");
inline const QString subscribeBody = QStringLiteral(
    "把关心的行业订阅上，日报会按主题排好；不订阅也能看全部，只是不分组。");
inline const QString subscribePoint1 = QStringLiteral("订阅默认关闭，在「订阅管理」里打开");
inline const QString subscribePoint2 = QStringLiteral("推送时间与时区在「我的」里改");
inline const QString subscribePoint3 = QStringLiteral("不登录也能用，登录只用于跨设备同步");

} // namespace WelcomeTexts
