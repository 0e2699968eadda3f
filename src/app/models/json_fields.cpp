#include "models/json_fields.h"

#include "core/tidewell_exception.h"

#include <cmath>
#include <limits>

namespace {

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

} // namespace

JsonFields::JsonFields(const QJsonObject &object, const char *record, std::span<const QLatin1StringView> keys)
    : m_object(object)
    , m_record(record)
    , m_keys(keys)
    , m_positions(qsizetype(keys.size()), -1)
{
    // The object keeps its keys sorted; with the table sorted alike, each key is found at the
    // table position after the previous hit, so the search starts there.
    const std::size_t count = m_keys.size();
    std::size_t next = 0;
    const auto begin = m_object.constBegin();
    const auto end = m_object.constEnd();
    for (auto it = begin; it != end; ++it) {
        const QString key = it.key();
        for (std::size_t tried = 0; tried < count; ++tried) {
            const std::size_t i = next + tried < count ? next + tried : next + tried - count;
            // The size test first: Qt's comparison is an out-of-line call.
            if (key.size() == m_keys[i].size() && key == m_keys[i]) {
                m_positions[qsizetype(i)] = it - begin;
                next = i + 1 < count ? i + 1 : 0;
                break;
            }
        }
    }
}

std::optional<QJsonValue> JsonFields::present(const char *key, QJsonValue::Type expected) const
{
    QJsonValue value = m_object.value(QLatin1StringView(key));
    const QJsonValue::Type type = value.type();
    if (type == QJsonValue::Undefined || type == QJsonValue::Null)
        return std::nullopt;
    if (type != expected)
        fail(QLatin1StringView(key), expected, type);
    return value;
}

std::optional<QJsonValueConstRef> JsonFields::present(int key, QJsonValue::Type expected) const
{
    const qsizetype position = m_positions.at(key);
    if (position < 0)
        return std::nullopt;
    const QJsonValueConstRef value = *(m_object.constBegin() + position);
    const QJsonValue::Type type = value.type();
    if (type == QJsonValue::Null)
        return std::nullopt;
    if (type != expected)
        fail(m_keys[std::size_t(key)], expected, type);
    return value;
}

void JsonFields::fail(QLatin1StringView key, QJsonValue::Type expected, QJsonValue::Type actual) const
{
    throw FormatException(QStringLiteral("%1: \"%2\" must be %3, not %4")
                              .arg(QLatin1StringView(m_record), key, typeName(expected), typeName(actual)));
}

template<typename Key>
QString JsonFields::textOf(Key key, const QString &fallback) const
{
    const auto value = present(key, QJsonValue::String);
    return value ? value->toString() : fallback;
}

template<typename Key>
std::optional<QString> JsonFields::optionalTextOf(Key key) const
{
    const auto value = present(key, QJsonValue::String);
    if (!value)
        return std::nullopt;
    return value->toString();
}

template<typename Key>
std::optional<bool> JsonFields::booleanOf(Key key) const
{
    const auto value = present(key, QJsonValue::Bool);
    if (!value)
        return std::nullopt;
    return value->toBool();
}

template<typename Key>
std::optional<qint64> JsonFields::integerOf(Key key) const
{
    const auto value = present(key, QJsonValue::Double);
    if (!value)
        return std::nullopt;
    return truncatedInteger(QJsonValue(*value));
}

template<typename Key>
double JsonFields::numberOf(Key key, double fallback) const
{
    const auto value = present(key, QJsonValue::Double);
    return value ? value->toDouble() : fallback;
}

template<typename Key>
QJsonObject JsonFields::objectOf(Key key) const
{
    const auto value = present(key, QJsonValue::Object);
    return value ? value->toObject() : QJsonObject();
}

template<typename Key>
QJsonArray JsonFields::arrayOf(Key key) const
{
    const auto value = present(key, QJsonValue::Array);
    return value ? value->toArray() : QJsonArray();
}

template<typename Key>
QList<QJsonObject> JsonFields::objectsOf(Key key) const
{
    const QJsonArray elements = arrayOf(key);
    QList<QJsonObject> result;
    result.reserve(elements.size());
    for (const QJsonValueConstRef element : elements) {
        if (element.isObject())
            result.append(element.toObject());
    }
    return result;
}

QString JsonFields::text(const char *key, const QString &fallback) const
{
    return textOf(key, fallback);
}
std::optional<QString> JsonFields::optionalText(const char *key) const
{
    return optionalTextOf(key);
}
bool JsonFields::boolean(const char *key, bool fallback) const
{
    return booleanOf(key).value_or(fallback);
}
std::optional<bool> JsonFields::optionalBoolean(const char *key) const
{
    return booleanOf(key);
}
qint64 JsonFields::integer(const char *key, qint64 fallback) const
{
    return integerOf(key).value_or(fallback);
}
std::optional<qint64> JsonFields::optionalInteger(const char *key) const
{
    return integerOf(key);
}
double JsonFields::number(const char *key, double fallback) const
{
    return numberOf(key, fallback);
}
QJsonObject JsonFields::object(const char *key) const
{
    return objectOf(key);
}
QJsonArray JsonFields::array(const char *key) const
{
    return arrayOf(key);
}
QList<QJsonObject> JsonFields::objects(const char *key) const
{
    return objectsOf(key);
}
QStringList JsonFields::strings(const char *key) const
{
    return stringList(m_object.value(QLatin1StringView(key)));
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

QString JsonFields::text(int key, const QString &fallback) const
{
    return textOf(key, fallback);
}
std::optional<QString> JsonFields::optionalText(int key) const
{
    return optionalTextOf(key);
}
bool JsonFields::boolean(int key, bool fallback) const
{
    return booleanOf(key).value_or(fallback);
}
qint64 JsonFields::integer(int key, qint64 fallback) const
{
    return integerOf(key).value_or(fallback);
}
double JsonFields::number(int key, double fallback) const
{
    return numberOf(key, fallback);
}
QJsonObject JsonFields::object(int key) const
{
    return objectOf(key);
}
QJsonArray JsonFields::array(int key) const
{
    return arrayOf(key);
}
QList<QJsonObject> JsonFields::objects(int key) const
{
    return objectsOf(key);
}
QStringList JsonFields::strings(int key) const
{
    const qsizetype position = m_positions.at(key);
    if (position < 0)
        return {};
    const QJsonValueConstRef value = *(m_object.constBegin() + position);
    return value.isArray() ? stringList(value.toArray()) : QStringList();
}
void JsonFields::expect(int key, QJsonValue::Type type) const
{
    present(key, type);
}

QStringList JsonFields::stringList(const QJsonValue &value)
{
    return value.isArray() ? stringList(value.toArray()) : QStringList();
}

QStringList JsonFields::stringList(const QJsonArray &array)
{
    QStringList result;
    result.reserve(array.size());
    for (const QJsonValueConstRef element : array) {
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
