#pragma once

#include "pages/settings/credential_dialog.h"

class BackendApi;
class QLineEdit;
class QPushButton;

// Signs in to an e-mail account or registers one (see CredentialDialog). What follows a
// sign-in is the caller's work. Open it with DismissBarrier::open.
class AuthDialog final : public CredentialDialog
{
    Q_OBJECT

public:
    explicit AuthDialog(BackendApi &api, QWidget *parent = nullptr);

    void toggleMode();
    std::optional<QString> validate() const override;
    bool isRegisterMode() const { return m_registerMode; }

protected:
    QCoro::Task<std::optional<QString>> send() override;
    void redraw() override;

private:
    BackendApi &m_api;
    bool m_registerMode = false;

    QLineEdit *m_email;
    QLineEdit *m_password;
    QLineEdit *m_displayName;
    QPushButton *m_toggle;
};
