#pragma once

#include <qcoro/qcorotask.h>

// Runs an operation that nobody awaits (a click handler's). Operations show their own
// failures; whatever still escapes is a fault of the program: it must not vanish into an
// unawaited task, so it ends here, with a warning naming it (text forms hold no secrets).
QCoro::Task<void> detached(QCoro::Task<void> task);
