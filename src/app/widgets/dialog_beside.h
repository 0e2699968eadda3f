#pragma once

#include "core/signal_or_destroyed.h"
#include "widgets/dismiss_barrier.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QPointer>

// Shows `dialog` beside its window (a click on the window closes it, see DismissBarrier) and
// deletes it once it has closed. Gives true when it finished, false when it went with its parent
// first. On true the dialog still exists until control is back in the event loop, so that its
// answer can be read.
template<typename D>
QCoro::Task<bool> closedBeside(D *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DismissBarrier::open(dialog);
    co_return co_await SignalOrDestroyed(dialog, &QDialog::finished);
}

// closedBeside, and true only when the dialog was accepted.
template<typename D>
QCoro::Task<bool> acceptedBeside(D *dialog)
{
    QPointer<D> open(dialog);
    const bool finished = co_await closedBeside(dialog);
    co_return finished &&open && open->result() == QDialog::Accepted;
}
