#pragma once

#include "pages/settings/credential_dialog.h"

class BackendApi;
class QLineEdit;

// Changes the password of the signed-in e-mail account (see CredentialDialog); a rejected
// current password shows under the fields like any failure, and the session stays as it is.
// Open it with DismissBarrier::open.
class ChangePasswordDialog final : public CredentialDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordDialog(BackendApi &api, QWidget *parent = nullptr);

    std::optional<QString> validate() const override;

protected:
    QCoro::Task<std::optional<QString>> send() override;

private:
    BackendApi &m_api;
    QLineEdit *m_current;
    QLineEdit *m_new;
    QLineEdit *m_confirmation;
};
