#pragma once

#include "widgets/dismiss_barrier.h"
#include "core/signal_or_destroyed.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QPointer>

// Shows `dialog` beside its window (a click on the window closes it, see DismissBarrier),
// deletes it once it has closed, and gives true when it was accepted: false when it was
// rejected, or went with its parent before it closed.
template<typename D>
QCoro::Task<bool> acceptedBeside(D *dialog)
{
    QPointer<D> open(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DismissBarrier::open(dialog);
    const bool finished = co_await SignalOrDestroyed(dialog, &QDialog::finished);
    co_return finished && open && open->result() == QDialog::Accepted;
}
