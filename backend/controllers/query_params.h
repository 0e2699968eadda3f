#pragma once

#include <QDate>
#include <QString>

#include <optional>

struct ApiRequest;

// Reads query parameters, refusing bad ones with a 400 that names the parameter.
namespace QueryParams {
// An integer in [min, max]; absent or empty gives the fallback.
int integer(const ApiRequest &request, const QString &name, int fallback, int min, int max, const QString &reason);
// A date written YYYY-MM-DD; absent or empty gives none.
std::optional<QDate> date(const ApiRequest &request, const QString &name);
} // namespace QueryParams
