#pragma once

#include <QJsonObject>
#include <QString>

// The backend's answer body: one JSON object with `code`, `message` and `data`.
namespace ResponseEnvelope {

// The envelope of a body (already decoded from UTF-8) and its HTTP status. A body that is
// empty, not JSON, or JSON but not an object yields an envelope with code -1 (or 0 for an
// empty success) and a message saying so.
QJsonObject decode(const QString &bodyText, int status);

// `code` as an integer: missing or null is 0, fractions are cut toward zero.
// Throws FormatException when it is not a number.
int code(const QJsonObject &envelope);

// The message to show for an error envelope, with the field errors of `data.errors`.
// Throws FormatException when `message`, `field` or `reason` has the wrong JSON type.
QString describeError(const QJsonObject &envelope);

} // namespace ResponseEnvelope
