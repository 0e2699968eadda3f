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

// Signs in to an e-mail account or registers one. Checks the input on the device first,
// shows a failure under the fields and closes (accepted) only after a successful sign-in;
// "取消" rejects. What follows a sign-in is the caller's work. Open it with
// DismissBarrier::open; Esc and a click beside it reject it like "取消". The fields are
// emptied when it closes.
class AuthDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AuthDialog(BackendApi &api, QWidget *parent = nullptr);

    void toggleMode();
    // The first failing check's message, or none.
    std::optional<QString> validate() const;
    QCoro::Task<void> submit();

    bool isRegisterMode() const { return m_registerMode; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }

    void done(int result) override;

signals:
    // The dialog shows a new state.
    void redrawn();

private:
    void redraw();

    BackendApi &m_api;
    bool m_registerMode = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_closed = false;

    CredentialForm *m_form;
    DialogFrame m_frame;
    QLineEdit *m_email;
    QLineEdit *m_password;
    QLineEdit *m_displayName;
    QPushButton *m_toggle;
    QPushButton *m_cancel;
    BusyButton *m_submit;
};
