#pragma once

#include <QString>

// The program's version (cmake/TidewellVersion.cmake) and versions beside it, so that the
// tests of the update check hold whatever the version is.
namespace VersionsBeside {

// "0.7.39": what the program runs as.
QString running();
// The next minor release ("0.8.0"): newer than the running one.
QString newer();
// One step before the running one ("0.7.38", or "0.6.99" after a minor release).
QString older();

} // namespace VersionsBeside
