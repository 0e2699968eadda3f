#pragma once

#include <QList>
#include <QString>

// The Chinese texts of the keyboard-shortcuts dialog: its title, its button, and the list of
// keys with what each does, in the order the dialog shows them.
namespace ShortcutTexts {

inline const QString title = QStringLiteral("键盘快捷键");
inline const QString close = QStringLiteral("关闭");

struct Entry
{
    QString keys;
    QString effect;
};

inline const QList<Entry> entries = {
    {QStringLiteral("Ctrl+1 / 2 / 3"), QStringLiteral("切换到 日报 / 订阅 / 我的")},
    {QStringLiteral("F5 / Ctrl+R"), QStringLiteral("刷新今日日报")},
    {QStringLiteral("Ctrl+F 或 /"), QStringLiteral("定位到日报的过滤框")},
    {QStringLiteral("Esc（过滤框内）"), QStringLiteral("清空过滤；已为空时回到日报列表")},
    {QStringLiteral("↑ / ↓"), QStringLiteral("在日报卡片间移动")},
    {QStringLiteral("PgUp / PgDn"), QStringLiteral("按页翻动日报列表")},
    {QStringLiteral("Home / End"), QStringLiteral("跳到第一条 / 最后一条")},
    {QStringLiteral("Enter / 空格"), QStringLiteral("打开当前卡片的详情")},
    {QStringLiteral("R"), QStringLiteral("朗读当前卡片")},
    {QStringLiteral("Ctrl+Shift+空格"), QStringLiteral("朗读全部；朗读时暂停或继续")},
    {QStringLiteral("Ctrl+Shift+← / →"), QStringLiteral("朗读上一条 / 下一条")},
    {QStringLiteral("Ctrl+Shift+. 或 Esc（播放条内）"), QStringLiteral("停止朗读")},
    {QStringLiteral("Ctrl+= / Ctrl+-"), QStringLiteral("增大 / 减小正文字号（也可按住 Ctrl 滚动滚轮）")},
    {QStringLiteral("Ctrl+0"), QStringLiteral("正文字号恢复为 100%")},
    {QStringLiteral("F11 / Alt+Enter"), QStringLiteral("进入或退出全屏")},
    {QStringLiteral("Esc"), QStringLiteral("退出全屏；在对话框中关闭对话框")},
    {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("在按钮和输入框之间切换")},
};

} // namespace ShortcutTexts
