#pragma once

#include <QString>

// Every Chinese text the service sends, in one place. Field reasons go into data.errors,
// the others into the envelope's message.
namespace Messages {

inline const QString ok = QStringLiteral("ok");

// Envelope messages
inline const QString invalidInput = QStringLiteral("请求参数有误");
inline const QString missingToken = QStringLiteral("请先登录");
inline const QString invalidToken = QStringLiteral("登录已失效，请重新登录");
inline const QString routeNotFound = QStringLiteral("接口不存在");
inline const QString methodNotAllowed = QStringLiteral("不支持该请求方法");
inline const QString internalError = QStringLiteral("服务器开小差了，请稍后再试");
inline const QString payloadTooLarge = QStringLiteral("请求体过大");
inline const QString injectedFault = QStringLiteral("故障注入：HTTP ");
inline const QString headerTooLarge = QStringLiteral("请求头过大");
inline const QString malformedRequest = QStringLiteral("请求格式有误");
inline const QString requestTimeout = QStringLiteral("请求超时，请重试");
inline const QString serviceBusy = QStringLiteral("服务繁忙，请稍后再试");

inline const QString deviceCredentialsInvalid = QStringLiteral("设备凭证无效");
inline const QString legacyCredentialsInvalid = QStringLiteral("旧设备账号验证失败");
inline const QString loginFailed = QStringLiteral("邮箱或密码错误");
inline const QString emailTaken = QStringLiteral("该邮箱已注册，请直接登录");
inline const QString mergeNeedsEmailAccount = QStringLiteral("只有邮箱账号可以合并设备数据");
inline const QString mergeDeviceUnknown = QStringLiteral("设备账号不存在");
inline const QString passwordChangeUnsupported = QStringLiteral("当前账号不支持修改密码");
inline const QString huaweiPasswordUnsupported = QStringLiteral("华为账号不支持修改密码");
inline const QString articleNotFound = QStringLiteral("文章不存在");
inline const QString topicNotFound = QStringLiteral("订阅主题不存在");
inline const QString topicNameTaken = QStringLiteral("已有同名的订阅主题");
inline QString presetAlreadySubscribed(const QString &name)
{
    return QStringLiteral("已订阅「") + name + QStringLiteral("」");
}
inline QString topicLimitReached(int maxTopics)
{
    return QStringLiteral("订阅主题已达上限（最多 ") + QString::number(maxTopics)
           + QStringLiteral(" 个），请先删除不需要的主题");
}
inline QString tooManySignInFailures(qint64 minutes)
{
    return QStringLiteral("登录失败次数过多，请 ") + QString::number(minutes) + QStringLiteral(" 分钟后再试");
}
inline QString tooManyPasswordFailures(qint64 minutes)
{
    return QStringLiteral("密码错误次数过多，请 ") + QString::number(minutes) + QStringLiteral(" 分钟后再试");
}
inline QString tooManyRegistrations(qint64 minutes)
{
    return QStringLiteral("注册尝试过于频繁，请 ") + QString::number(minutes) + QStringLiteral(" 分钟后再试");
}
inline QString onlyDeviceAccounts(const QString &domain)
{
    return QStringLiteral("只允许迁移设备账号（@") + domain + QStringLiteral("）");
}

// Field reasons
inline const QString required = QStringLiteral("不能为空");
inline const QString mustBeString = QStringLiteral("必须是字符串");
inline const QString mustBeBoolean = QStringLiteral("必须是布尔值");
inline const QString mustBeNumber = QStringLiteral("必须是数字");
inline const QString mustBeStringArray = QStringLiteral("必须是字符串数组");
inline const QString notJsonObject = QStringLiteral("请求体不是有效的 JSON 对象");
inline const QString deviceIdFormat = QStringLiteral("格式不正确（32 到 64 位字母、数字、下划线或连字符）");
inline const QString emailFormat = QStringLiteral("邮箱格式不正确");
inline const QString emailDomainReserved = QStringLiteral("该邮箱域名保留给设备账号");
inline const QString passwordRule = QStringLiteral("密码至少 8 位，且需同时包含字母和数字");
inline const QString passwordTooLong = QStringLiteral("密码不能超过 128 位");
inline const QString displayNameTooLong = QStringLiteral("显示名称不能超过 32 个字符");
inline const QString currentPasswordWrong = QStringLiteral("当前密码不正确");
inline const QString newPasswordSame = QStringLiteral("新密码不能与当前密码相同");
inline const QString pushTimeFormat = QStringLiteral("时间格式应为 HH:MM");
inline const QString timezoneUnknown = QStringLiteral("不支持的时区");
inline const QString ttsVoiceUnknown = QStringLiteral("不支持的朗读音色");
inline const QString ttsSpeedRange = QStringLiteral("朗读倍速应在 0.5 到 2.0 之间");
inline const QString dateFormat = QStringLiteral("日期格式应为 YYYY-MM-DD");
inline const QString daysRange = QStringLiteral("应为 1 到 90 的整数");
inline const QString readFlag = QStringLiteral("只能是 true 或 false");
inline const QString queryEmpty = QStringLiteral("请输入搜索关键词");
inline const QString queryTooLong = QStringLiteral("搜索关键词不能超过 100 个字符");
inline const QString limitRange = QStringLiteral("应为 1 到 50 的整数");
inline const QString offsetRange = QStringLiteral("应为 0 到 10000 的整数");
inline const QString presetUnknown = QStringLiteral("未知的预设行业");
inline const QString topicNameEmpty = QStringLiteral("主题名不能为空");
inline const QString topicNameTooLong = QStringLiteral("主题名不能超过 20 个字符");
inline const QString keywordTooLong = QStringLiteral("每个关键词不能超过 20 个字符");
inline const QString tooManyKeywords = QStringLiteral("关键词最多 20 个");
inline const QString keywordEmpty = QStringLiteral("关键词不能为空白");

} // namespace Messages
