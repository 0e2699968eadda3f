#pragma once

#include <QString>

// The Chinese texts of reading aloud: the card's action, the toolbar's and the detail dialog's
// buttons, the player bar, and why reading is not possible.
namespace ReadAloudTexts {

inline const QString readCard = QStringLiteral("朗读");
inline const QString readCardTip = QStringLiteral("朗读这条 (R)");
inline const QString readAll = QStringLiteral("朗读全部");
inline const QString readAllTip = QStringLiteral("朗读全部 (Ctrl+Shift+空格)");
inline const QString readOriginal = QStringLiteral("朗读原文");

// Player bar: tooltips, and the accessible names of its icon buttons.
inline const QString barName = QStringLiteral("朗读播放条");
inline const QString pause = QStringLiteral("暂停 (Ctrl+Shift+空格)");
inline const QString resume = QStringLiteral("继续 (Ctrl+Shift+空格)");
inline const QString previous = QStringLiteral("上一条 (Ctrl+Shift+←)");
inline const QString next = QStringLiteral("下一条 (Ctrl+Shift+→)");
inline const QString stop = QStringLiteral("停止朗读 (Ctrl+Shift+.)");
inline const QString speed = QStringLiteral("朗读倍速");
inline const QString preparing = QStringLiteral("正在准备朗读…");
inline const QString pausedPrefix = QStringLiteral("已暂停：");
inline const QString originalPrefix = QStringLiteral("原文：");
// "第 " + n + " / " + total + " 条"
inline const QString positionPrefix = QStringLiteral("第 ");
inline const QString positionMiddle = QStringLiteral(" / ");
inline const QString positionSuffix = QStringLiteral(" 条");

// Badges as words: the labels joined with this, their "·" read as a pause too.
inline const QString wordSeparator = QStringLiteral("，");
inline const QString sentenceEnd = QStringLiteral("。");

// Which voice reads, and why.
inline const QString voicePrefix = QStringLiteral("音色：");
inline const QString notFoundPrefix = QStringLiteral("未找到");
inline const QString usingPrefix = QStringLiteral("，使用 ");
inline const QString defaultVoice = QStringLiteral("默认音色");
inline const QString female = QStringLiteral("女声");
inline const QString male = QStringLiteral("男声");
inline const QString chinese = QStringLiteral("中文");
inline const QString english = QStringLiteral("英文");
inline const QString voiceSuffix = QStringLiteral("语音");
inline const QString voiceNameOpen = QStringLiteral("（");
inline const QString voiceNameClose = QStringLiteral("）");

// When reading is not possible: why, and what to install.
inline const QString unavailablePrefix = QStringLiteral("朗读不可用：");
inline const QString noEngine = QStringLiteral("未找到语音引擎（请安装 speech-dispatcher 和 espeak-ng）");
inline const QString engineFailed = QStringLiteral("语音引擎出错");
inline const QString notBuilt = QStringLiteral("这个版本暂不支持朗读");
inline const QString noVoiceSuffix = QStringLiteral("语音（请安装 espeak-ng）");
inline const QString failedPrefix = QStringLiteral("朗读出错：");
inline const QString failedRetry = QStringLiteral("，按继续再试");

} // namespace ReadAloudTexts
