#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

// An action the root hands down to a screen: it starts work the root owns (a reload, an
// account change) and its task ends when that work has ended, so the screen can wait for it.
using AsyncAction = std::function<QCoro::Task<void>()>;
