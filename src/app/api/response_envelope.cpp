#include "api/response_envelope.h"

#include "core/tidewell_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

QJsonObject errorEnvelope(int code, const QString &message)
{
    return QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
}

// QJsonDocument accepts only arrays and objects at the top level; wrapping the text in an
// array tells apart "some other JSON value" from "not JSON at all".
bool isSingleJsonValue(const QString &text)
{
    QJsonParseError error;
    QByteArray wrapped = text.toUtf8();
    wrapped.prepend('[').append(']');
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    return error.error == QJsonParseError::NoError && doc.array().size() == 1;
}

QString optionalString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw FormatException(QStringLiteral("'%1' is not a string").arg(key));
    return value.toString();
}

} // namespace

namespace ResponseEnvelope {

QJsonObject decode(const QString &bodyText, int status)
{
    if (bodyText.isEmpty())
        return errorEnvelope(status >= 400 ? -1 : 0, QStringLiteral("响应为空"));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bodyText.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return doc.object();
    if ((error.error == QJsonParseError::NoError && doc.isArray()) || isSingleJsonValue(bodyText))
        return errorEnvelope(-1, QStringLiteral("响应格式异常（期望对象）"));

    constexpr qsizetype kExcerptLength = 120;
    const QString excerpt = bodyText.size() > kExcerptLength
                                ? bodyText.left(kExcerptLength) + u'…'
                                : bodyText;
    return errorEnvelope(-1, QStringLiteral("响应不是 JSON（HTTP %1）：").arg(status) + excerpt);
}

int code(const QJsonObject &envelope)
{
    const QJsonValue value = envelope.value(QStringLiteral("code"));
    if (value.isUndefined() || value.isNull())
        return 0;
    if (!value.isDouble())
        throw FormatException(QStringLiteral("'code' is not a number"));
    const double truncated = std::trunc(value.toDouble());
    // Out-of-range codes are still errors; keep them far from 0 rather than overflowing.
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(truncated);
}

QString describeError(const QJsonObject &envelope)
{
    const QJsonValue message = envelope.value(QStringLiteral("message"));
    QString base;
    if (message.isUndefined() || message.isNull())
        base = QStringLiteral("请求失败");
    else if (message.isString())
        base = message.toString();
    else
        throw FormatException(QStringLiteral("'message' is not a string"));

    QStringList details;
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (data.isObject()) {
        const QJsonValue errors = data.toObject().value(QStringLiteral("errors"));
        const QJsonArray list = errors.toArray();
        for (const QJsonValue &element : list) {
            if (!element.isObject())
                continue;
            const QJsonObject entry = element.toObject();
            const QString field = optionalString(entry, QStringLiteral("field"));
            const QString reason = optionalString(entry, QStringLiteral("reason"));
            if (field.isEmpty() && reason.isEmpty())
                continue;
            details.append(field.isEmpty() ? reason : field + QStringLiteral(": ") + reason);
        }
    }
    if (details.isEmpty())
        return base;
    return base + u'（' + details.join(u'；') + u'）';
}

} // namespace ResponseEnvelope
