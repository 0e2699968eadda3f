#pragma once

#include "widgets/dialog_frame.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <optional>

class BusyButton;
class CredentialForm;
class QPushButton;

// What the sign-in and change-password dialogs share: a form of fields, "取消" and a main
// button that shows a ring while the request runs. submit() checks the input on the device
// first, sends it, shows a failure under the fields and closes (accepted) only after a success.
// While the request runs nothing closes the dialog: "取消" is disabled and Esc, a click beside
// it and the close box do nothing, since the request would go on and its outcome be lost.
// Otherwise they reject it. The fields are emptied when it closes.
class CredentialDialog : public QDialog
{
    Q_OBJECT

public:
    // The first failing check's message, or none.
    virtual std::optional<QString> validate() const = 0;
    QCoro::Task<void> submit();

    bool isBusy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }

    void reject() override;
    void done(int result) override;

signals:
    // The dialog shows a new state.
    void redrawn();

protected:
    explicit CredentialDialog(QWidget *parent);

    // Adds "取消" and the main button after any actions of the subclass's own.
    void addActions(const QString &cancelName, const QString &submitName);
    // The request of a valid input: none on success, else the message to show.
    virtual QCoro::Task<std::optional<QString>> send() = 0;
    // Shows the state; subclasses show theirs and call this last.
    virtual void redraw();
    void clearError() { m_error.reset(); }

    CredentialForm *form() const { return m_form; }
    DialogFrame &frame() { return m_frame; }
    BusyButton *submitButton() const { return m_submit; }

private:
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_closed = false;

    CredentialForm *m_form;
    DialogFrame m_frame;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_submit = nullptr;
};
