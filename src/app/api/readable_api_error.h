#pragma once

#include <QString>

#include <exception>

// The text to show for any error: the bare message of an ApiException or a NetworkException,
// the text form of anything else.
QString readableApiError(const std::exception &error);
