#pragma once

#include "server/api_error.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the fields of a JSON request body with type checks, collecting one error per field,
// so that a request with three bad fields hears about all three at once.
class FieldReader final
{
public:
    explicit FieldReader(QJsonObject body);

    // Missing, null or (after trimming when asked) empty gives the "required" error.
    QString requiredString(const QString &key, bool trim = true);
    std::optional<QString> optionalString(const QString &key);
    std::optional<bool> optionalBool(const QString &key);
    bool requiredBool(const QString &key);
    std::optional<double> optionalNumber(const QString &key);
    std::optional<QStringList> optionalStringArray(const QString &key);

    bool has(const QString &key) const;
    bool hasError(const QString &field) const;
    void addError(const QString &field, const QString &reason);
    // Throws the collected errors as one 400 answer.
    void throwIfInvalid() const;

private:
    QJsonObject m_body;
    QList<FieldError> m_errors;
};
