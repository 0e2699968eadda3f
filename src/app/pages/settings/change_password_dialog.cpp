#include "pages/settings/change_password_dialog.h"

#include "api/backend_api.h"
#include "core/detached_task.h"
#include "pages/settings/busy_button.h"
#include "pages/settings/credential_form.h"
#include "pages/settings/password_rules.h"
#include "pages/settings/settings_texts.h"

#include <QLineEdit>

namespace T = SettingsTexts;

ChangePasswordDialog::ChangePasswordDialog(BackendApi &api, QWidget *parent)
    : CredentialDialog(parent)
    , m_api(api)
{
    setObjectName(QStringLiteral("changePasswordDialog"));
    frame().setTitle(T::changePasswordTitle);
    m_current = form()->addField(T::currentPassword, QStringLiteral("currentPassword"), true);
    m_new = form()->addField(T::newPassword, QStringLiteral("newPassword"), true);
    m_new->setPlaceholderText(T::newPasswordHint);
    m_confirmation = form()->addField(T::confirmNewPassword, QStringLiteral("confirmNewPassword"), true);
    connect(m_confirmation, &QLineEdit::returnPressed, this, [this] { detached(submit()); });
    addActions(QStringLiteral("changePasswordCancel"), QStringLiteral("changePasswordSubmit"));
    submitButton()->setLabel(T::changeAction);

    redraw();
    m_current->setFocus();
}

std::optional<QString> ChangePasswordDialog::validate() const
{
    const QString current = m_current->text();
    const QString next = m_new->text();
    if (current.isEmpty())
        return T::currentPasswordRequired;
    switch (PasswordRules::check(next)) {
    case PasswordRules::Problem::TooShort:
        return T::newPasswordTooShort;
    case PasswordRules::Problem::LettersAndDigitsNeeded:
        return T::newPasswordNeedsBoth;
    case PasswordRules::Problem::None:
        break;
    }
    if (next == current)
        return T::newPasswordSame;
    if (m_confirmation->text() != next)
        return T::confirmationDiffers;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> ChangePasswordDialog::send()
{
    return m_api.changePassword(m_current->text(), m_new->text());
}
