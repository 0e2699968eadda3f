#include "api/response_envelope.h"

#include "models/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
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
    const QString excerpt = bodyText.size() > kExcerptLength ? bodyText.left(kExcerptLength) + u'…' : bodyText;
    return errorEnvelope(-1, QStringLiteral("响应不是 JSON（HTTP %1）：").arg(status) + excerpt);
}

int code(const QJsonObject &envelope)
{
    const qint64 value = JsonFields(envelope, "envelope").integer("code", 0);
    // Out-of-range codes are still errors; keep them far from 0 rather than overflowing.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString describeError(const QJsonObject &envelope)
{
    const JsonFields fields(envelope, "envelope");
    const QString base = fields.optionalText("message").value_or(QStringLiteral("请求失败"));

    QStringList details;
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (data.isObject()) {
        const QJsonArray errors = data.toObject().value(QStringLiteral("errors")).toArray();
        for (const QJsonValue &element : errors) {
            if (!element.isObject())
                continue;
            const JsonFields entry(element.toObject(), "envelope error");
            const QString field = entry.text("field");
            const QString reason = entry.text("reason");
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
