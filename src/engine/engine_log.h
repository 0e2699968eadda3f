#pragma once

#include <QLoggingCategory>

// Why the engine could not start (module file and cause) and similar; on stderr by default.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
