#include "models/json_fields.h"

#include "core/tidewell_exception.h"

#include <cmath>
#include <limits>

namespace {

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("undefined");
}

} // namespace

QJsonValue JsonFields::present(const char *key, QJsonValue::Type expected) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    if (value.type() != expected)
        fail(key, expected, value);
    return value;
}

void JsonFields::fail(const char *key, QJsonValue::Type expected, const QJsonValue &actual) const
{
    throw FormatException(QStringLiteral("%1: \"%2\" must be %3, not %4")
                              .arg(QLatin1String(m_record), QLatin1String(key), typeName(expected),
                                   typeName(actual.type())));
}

QString JsonFields::text(const char *key, const QString &fallback) const
{
    const QJsonValue value = present(key, QJsonValue::String);
    return value.isUndefined() ? fallback : value.toString();
}

std::optional<QString> JsonFields::optionalText(const char *key) const
{
    const QJsonValue value = present(key, QJsonValue::String);
    if (value.isUndefined())
        return std::nullopt;
    return value.toString();
}

bool JsonFields::boolean(const char *key, bool fallback) const
{
    return optionalBoolean(key).value_or(fallback);
}

std::optional<bool> JsonFields::optionalBoolean(const char *key) const
{
    const QJsonValue value = present(key, QJsonValue::Bool);
    if (value.isUndefined())
        return std::nullopt;
    return value.toBool();
}

qint64 JsonFields::integer(const char *key, qint64 fallback) const
{
    return optionalInteger(key).value_or(fallback);
}

std::optional<qint64> JsonFields::optionalInteger(const char *key) const
{
    const QJsonValue value = present(key, QJsonValue::Double);
    if (value.isUndefined())
        return std::nullopt;
    return truncatedInteger(value);
}

double JsonFields::number(const char *key, double fallback) const
{
    const QJsonValue value = present(key, QJsonValue::Double);
    return value.isUndefined() ? fallback : value.toDouble();
}

QJsonObject JsonFields::object(const char *key) const
{
    return present(key, QJsonValue::Object).toObject();
}

QJsonArray JsonFields::array(const char *key) const
{
    return present(key, QJsonValue::Array).toArray();
}

QList<QJsonObject> JsonFields::objects(const char *key) const
{
    const QJsonArray elements = array(key);
    QList<QJsonObject> result;
    result.reserve(elements.size());
    for (const QJsonValue &element : elements) {
        if (element.isObject())
            result.append(element.toObject());
    }
    return result;
}

QStringList JsonFields::strings(const char *key) const
{
    return stringList(m_object.value(QLatin1String(key)));
}

void JsonFields::expectText(const char *key) const
{
    present(key, QJsonValue::String);
}

void JsonFields::expectNumber(const char *key) const
{
    present(key, QJsonValue::Double);
}

void JsonFields::expectBoolean(const char *key) const
{
    present(key, QJsonValue::Bool);
}

QStringList JsonFields::stringList(const QJsonValue &value)
{
    if (!value.isArray())
        return {};
    const QJsonArray elements = value.toArray();
    QStringList result;
    result.reserve(elements.size());
    for (const QJsonValue &element : elements) {
        if (element.isString())
            result.append(element.toString());
    }
    return result;
}

qint64 JsonFields::truncatedInteger(const QJsonValue &number)
{
    // Numbers parsed without a fraction are kept as exact 64-bit integers; asking with two
    // different fallbacks tells them apart from doubles without going through double.
    const qint64 exact = number.toInteger(0);
    if (exact == number.toInteger(1))
        return exact;
    const double value = std::trunc(number.toDouble());
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}
