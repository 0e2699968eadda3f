#include "server/fault_rule.h"

#include "messages.h"
#include "server/field_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

bool FaultRule::matches(const QString &requestMethod, const QString &requestPath) const
{
    if (!method.isEmpty() && method != requestMethod)
        return false;
    if (path.endsWith(u'*'))
        return requestPath.startsWith(QStringView(path).chopped(1));
    return requestPath == path;
}

bool FaultRule::sameTarget(const FaultRule &other) const
{
    return path == other.path && method == other.method;
}

QJsonObject FaultRule::toJson() const
{
    QJsonObject object{{QStringLiteral("path"), path},
                       {QStringLiteral("latency_ms"), latencyMs},
                       {QStringLiteral("hang"), hang},
                       {QStringLiteral("drop"), drop},
                       {QStringLiteral("drop_mid_body"), dropMidBody},
                       {QStringLiteral("times"), remaining}};
    object.insert(QStringLiteral("method"), method.isEmpty() ? QJsonValue() : QJsonValue(method));
    object.insert(QStringLiteral("status"), status ? QJsonValue(*status) : QJsonValue());
    object.insert(QStringLiteral("body"), body ? QJsonValue(QString::fromUtf8(*body)) : QJsonValue());
    return object;
}

FaultRule FaultRule::fromJson(const QJsonObject &object)
{
    FieldReader reader(object);
    FaultRule rule;
    rule.path = reader.requiredString(QStringLiteral("path"));
    if (!reader.hasError(QStringLiteral("path")) && !rule.path.startsWith(u'/'))
        reader.addError(QStringLiteral("path"), QStringLiteral("必须以 / 开头"));
    rule.method = reader.optionalString(QStringLiteral("method")).value_or(QString()).toUpper();

    const std::optional<double> latency = reader.optionalNumber(QStringLiteral("latency_ms"));
    if (latency && (*latency < 0 || *latency > 600000))
        reader.addError(QStringLiteral("latency_ms"), QStringLiteral("应为 0 到 600000 的整数"));
    rule.latencyMs = latency ? int(*latency) : 0;

    if (const std::optional<double> status = reader.optionalNumber(QStringLiteral("status"))) {
        if (*status < 100 || *status > 599)
            reader.addError(QStringLiteral("status"), QStringLiteral("应为 100 到 599 的整数"));
        rule.status = int(*status);
    }

    // A body may be given as text (sent as it is, even if it is not JSON) or as JSON.
    const QJsonValue body = object.value(QStringLiteral("body"));
    if (body.isString())
        rule.body = body.toString().toUtf8();
    else if (body.isObject())
        rule.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        rule.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else if (!body.isUndefined() && !body.isNull())
        reader.addError(QStringLiteral("body"), QStringLiteral("必须是字符串、对象或数组"));

    rule.hang = reader.optionalBool(QStringLiteral("hang")).value_or(false);
    rule.drop = reader.optionalBool(QStringLiteral("drop")).value_or(false);
    rule.dropMidBody = reader.optionalBool(QStringLiteral("drop_mid_body")).value_or(false);
    if (const std::optional<double> times = reader.optionalNumber(QStringLiteral("times"))) {
        if (*times < 1)
            reader.addError(QStringLiteral("times"), QStringLiteral("应为正整数"));
        rule.remaining = int(*times);
    }
    reader.throwIfInvalid();
    return rule;
}
