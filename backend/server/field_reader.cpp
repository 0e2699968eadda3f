#include "server/field_reader.h"

#include "messages.h"

#include <QJsonArray>

FieldReader::FieldReader(QJsonObject body)
    : m_body(std::move(body))
{}

bool FieldReader::has(const QString &key) const
{
    const QJsonValue value = m_body.value(key);
    return !value.isUndefined() && !value.isNull();
}

QString FieldReader::requiredString(const QString &key, bool trim)
{
    const std::optional<QString> value = optionalString(key);
    if (hasError(key))
        return {};
    const QString text = value ? (trim ? value->trimmed() : *value) : QString();
    if (text.isEmpty())
        addError(key, Messages::required);
    return text;
}

std::optional<QString> FieldReader::optionalString(const QString &key)
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_body.value(key);
    if (!value.isString()) {
        addError(key, Messages::mustBeString);
        return std::nullopt;
    }
    return value.toString();
}

std::optional<bool> FieldReader::optionalBool(const QString &key)
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_body.value(key);
    if (!value.isBool()) {
        addError(key, Messages::mustBeBoolean);
        return std::nullopt;
    }
    return value.toBool();
}

bool FieldReader::requiredBool(const QString &key)
{
    if (!has(key)) {
        addError(key, Messages::required);
        return false;
    }
    return optionalBool(key).value_or(false);
}

std::optional<double> FieldReader::optionalNumber(const QString &key)
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_body.value(key);
    if (!value.isDouble()) {
        addError(key, Messages::mustBeNumber);
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<QStringList> FieldReader::optionalStringArray(const QString &key)
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_body.value(key);
    if (!value.isArray()) {
        addError(key, Messages::mustBeStringArray);
        return std::nullopt;
    }
    QStringList result;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString()) {
            addError(key, Messages::mustBeStringArray);
            return std::nullopt;
        }
        result.append(element.toString());
    }
    return result;
}

bool FieldReader::hasError(const QString &field) const
{
    for (const FieldError &error : m_errors)
        if (error.field == field)
            return true;
    return false;
}

void FieldReader::addError(const QString &field, const QString &reason)
{
    if (!hasError(field))
        m_errors.append(FieldError{field, reason});
}

void FieldReader::throwIfInvalid() const
{
    if (!m_errors.isEmpty())
        throw ApiError::invalidInput(m_errors);
}
