#pragma once

#include <QString>

// Percent-encoding of values that the program puts into request paths.
namespace QueryEncoding {

// A URL query component: UTF-8, everything but ASCII letters, digits and "-._~"
// percent-encoded, a space written as "+".
QString component(const QString &value);

// One path segment: like a component, but a space stays "%20". Keeps an id from the backend
// from changing which path is requested; an empty id, "." and ".." (which the HTTP layer would
// fold into another path) are refused with ArgumentException.
QString pathSegment(const QString &value);

} // namespace QueryEncoding
