#pragma once

// Marks on the way to the first frame and to today's brief, for the start-up measurement
// (bench/startup/startup_probe --timeline). Silent unless the logging rules switch on
// "tidewell.startup.info"; then each mark is one line on standard error, stamped with the
// clock the message pattern asks for. Shared by the engine and the application module.
#include <QLoggingCategory>

namespace tidewell_startup {

inline const QLoggingCategory &category()
{
    static const QLoggingCategory startup("tidewell.startup", QtWarningMsg);
    return startup;
}

} // namespace tidewell_startup

// Streams like qDebug: TIDEWELL_STARTUP_MARK("request sent") << method << path;
#define TIDEWELL_STARTUP_MARK(what) qCInfo(tidewell_startup::category).noquote() << what
