#include "controllers/query_params.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"

#include <QDate>
#include <QRegularExpression>

int QueryParams::integer(const ApiRequest &request, const QString &name, int fallback, int min, int max,
                         const QString &reason)
{
    const QString text = request.queryValue(name).value_or(QString());
    if (text.isEmpty())
        return fallback;
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}")));
    if (!digits.match(text).hasMatch())
        throw ApiError::invalidField(name, reason);
    const int value = text.toInt();
    if (value < min || value > max)
        throw ApiError::invalidField(name, reason);
    return value;
}

std::optional<QDate> QueryParams::date(const ApiRequest &request, const QString &name)
{
    const QString text = request.queryValue(name).value_or(QString());
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    const QDate value = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!shape.match(text).hasMatch() || !value.isValid())
        throw ApiError::invalidField(name, Messages::dateFormat);
    return value;
}
