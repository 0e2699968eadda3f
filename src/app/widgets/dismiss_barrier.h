#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

// Lies over a window while one of its dialogs is open: nothing behind it takes the mouse, the
// keyboard stays with the dialog, and a click on the barrier (press and release) closes the
// dialog as Esc would. When the dialog closes, the keyboard goes back to what had it before. Dialogs that a click outside should close are opened through it instead
// of QDialog::open(). Covers only its own window; clicks in other programs do nothing to the
// dialog.
class DismissBarrier final : public QWidget
{
    Q_OBJECT

public:
    // Shows `dialog`, whose parent is a widget of the window to cover. The barrier goes when the
    // dialog finishes or is destroyed.
    static void open(QDialog *dialog);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DismissBarrier(QWidget *window, QDialog *dialog);

    QPointer<QDialog> m_dialog;
    bool m_pressed = false;
};
