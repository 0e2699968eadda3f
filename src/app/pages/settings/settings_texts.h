#pragma once

#include <QString>
#include <QStringList>

// The Chinese texts of the "我的" page and its dialogs, in one place.
namespace SettingsTexts {

inline const QString loadFailed = QStringLiteral("偏好设置暂时没加载出来");
inline const QString tryAgain = QStringLiteral("再试一次");

// Account card.
inline const QString deviceAccount = QStringLiteral("设备账号（未登录）");
inline const QString deviceAccountHint = QStringLiteral("登录后可跨端同步订阅、已读与偏好");
inline const QString signIn = QStringLiteral("登录 / 注册");
inline const QString signedInFallback = QStringLiteral("已登录账号");
inline const QString signedInHint = QStringLiteral("已登录 · 订阅、已读与偏好会跨端同步");
inline const QString signOut = QStringLiteral("退出登录");
inline const QString changePassword = QStringLiteral("修改密码");
inline const QString changePasswordHint = QStringLiteral("修改当前邮箱账号的登录密码");
inline const QString noPasswordChange = QStringLiteral("华为账号不支持修改密码");

// Preferences card.
inline const QString pushTime = QStringLiteral("推送时间");
inline const QString pushTimeHint = QStringLiteral("每日推送日报的时间");
inline const QString timezone = QStringLiteral("时区");
inline const QString voice = QStringLiteral("朗读音色");
inline const QString speed = QStringLiteral("朗读倍速");
inline const QString choose = QStringLiteral("选择");
inline const QStringList timezones = {QStringLiteral("Asia/Shanghai"),  QStringLiteral("Asia/Tokyo"),
                                      QStringLiteral("Asia/Singapore"), QStringLiteral("UTC"),
                                      QStringLiteral("Europe/London"),  QStringLiteral("America/New_York")};
inline const QStringList voices = {QStringLiteral("中文女声"), QStringLiteral("中文男声"), QStringLiteral("英文女声"),
                                   QStringLiteral("英文男声")};

// Fixed entries.
// The look and the size of the reading text, kept on this computer.
inline const QString look = QStringLiteral("外观");
inline const QString lookHint = QStringLiteral("跟随系统时随系统的浅色或深色设置切换");
inline const QStringList looks = {QStringLiteral("跟随系统"), QStringLiteral("浅色"), QStringLiteral("深色")};
inline const QString textSize = QStringLiteral("正文字号");
inline const QString textSizeHint = QStringLiteral("日报、详情、历史、搜索与订阅的文字大小");
inline const QString smallerText = QStringLiteral("减小正文字号");
inline const QString largerText = QStringLiteral("增大正文字号");
inline const QString percentSuffix = QStringLiteral("%");

inline const QString testNotification = QStringLiteral("测试系统通知");
inline const QString testNotificationHint = QStringLiteral("验证 Windows 托盘气泡是否可用");
inline const QString tutorial = QStringLiteral("使用教程");
inline const QString tutorialHint = QStringLiteral("三分钟了解标签、知识谱系与订阅");
inline const QString checkUpdate = QStringLiteral("检查更新");
inline const QString keyboardShortcuts = QStringLiteral("键盘快捷键");
inline const QString keyboardShortcutsHint = QStringLiteral("切换页面、过滤、刷新、字号与全屏的按键");
inline const QString versionPrefix = QStringLiteral("当前版本 ");
inline const QString disclaimer = QStringLiteral(
    "免责声明：本应用聚合公开信息并由 AI "
    "辅助提炼，所有内容仅供参考，不构成任何投资建议。投资决策请以官方披露信息为准。");

// Messages.
inline const QString saveFailed = QStringLiteral("保存失败：");
inline const QString signedIn = QStringLiteral("已登录，订阅、已读与偏好将跨端同步");
inline const QString signedOut = QStringLiteral("已退出登录");
inline const QString passwordChanged = QStringLiteral("密码已修改");
inline const QString noPasswordChangeMessage = QStringLiteral("华为账号不支持修改密码，请使用华为账号体系");
inline const QString notificationSent = QStringLiteral("已发送系统通知");
inline const QString notificationFailed = QStringLiteral("通知发送失败");
inline const QString upToDate = QStringLiteral("已是最新版本");

// Sign-out confirmation.
inline const QString signOutQuestion = QStringLiteral("退出后将回到本机设备账号，已同步到账号的数据不会丢失。");

// Update dialog: "发现新版本 " + version; notes, two line breaks, the question.
inline const QString newVersionPrefix = QStringLiteral("发现新版本 ");
inline const QString openDownloadPage = QStringLiteral("是否打开下载页面？");
inline const QString later = QStringLiteral("稍后");
inline const QString download = QStringLiteral("下载更新");
// Below the question: where the download button leads.
inline const QString downloadHostPrefix = QStringLiteral("下载地址：");

// Time picker.
inline const QString pickTimeTitle = QStringLiteral("推送时间");
inline const QString confirm = QStringLiteral("确定");
inline const QString cancel = QStringLiteral("取消");

// Sign-in dialog.
inline const QString signInTitle = QStringLiteral("登录账号");
inline const QString registerTitle = QStringLiteral("注册账号");
inline const QString email = QStringLiteral("邮箱");
inline const QString emailHint = QStringLiteral("name@example.com");
inline const QString password = QStringLiteral("密码");
inline const QString signInPasswordHint = QStringLiteral("登录密码");
inline const QString newPasswordHint = QStringLiteral("至少 8 位，含字母和数字");
inline const QString displayName = QStringLiteral("显示名称（可选）");
inline const QString toRegister = QStringLiteral("没有账号？去注册");
inline const QString toSignIn = QStringLiteral("已有账号？去登录");
inline const QString signInAction = QStringLiteral("登录");
inline const QString registerAction = QStringLiteral("注册并登录");
inline const QString invalidEmail = QStringLiteral("请输入有效邮箱地址");
inline const QString passwordRequired = QStringLiteral("请输入密码");
inline const QString passwordTooShort = QStringLiteral("密码至少 8 位");
inline const QString passwordNeedsBoth = QStringLiteral("密码需同时包含字母和数字");

// Change-password dialog.
inline const QString changePasswordTitle = QStringLiteral("修改密码");
inline const QString currentPassword = QStringLiteral("当前密码");
inline const QString newPassword = QStringLiteral("新密码");
inline const QString confirmNewPassword = QStringLiteral("确认新密码");
inline const QString changeAction = QStringLiteral("确认修改");
inline const QString currentPasswordRequired = QStringLiteral("请输入当前密码");
inline const QString newPasswordTooShort = QStringLiteral("新密码至少 8 位");
inline const QString newPasswordNeedsBoth = QStringLiteral("新密码需同时包含字母和数字");
inline const QString newPasswordSame = QStringLiteral("新密码不能与当前密码相同");
inline const QString confirmationDiffers = QStringLiteral("两次输入的新密码不一致");

} // namespace SettingsTexts
