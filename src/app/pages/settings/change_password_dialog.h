#pragma once

#include "widgets/dialog_frame.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <optional>

class BackendApi;
class BusyButton;
class CredentialForm;
class QLineEdit;
class QPushButton;

// Changes the password of the signed-in e-mail account. Checks the input on the device
// first, shows a failure (a rejected current password included) under the fields and closes
// (accepted) only after the change; the session stays as it is. "取消", Esc and a click beside
// it (open it with DismissBarrier::open) reject it. The fields are emptied when it closes.
class ChangePasswordDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordDialog(BackendApi &api, QWidget *parent = nullptr);

    // The first failing check's message, or none.
    std::optional<QString> validate() const;
    QCoro::Task<void> submit();

    bool isBusy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }

    void done(int result) override;

signals:
    void redrawn();

private:
    void redraw();

    BackendApi &m_api;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_closed = false;

    CredentialForm *m_form;
    DialogFrame m_frame;
    QLineEdit *m_current;
    QLineEdit *m_new;
    QLineEdit *m_confirmation;
    QPushButton *m_cancel;
    BusyButton *m_submit;
};
