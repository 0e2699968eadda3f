#include "pages/settings/change_password_dialog.h"

#include "api/backend_api.h"
#include "core/detached_task.h"
#include "core/tidewell_exception.h"
#include "pages/settings/busy_button.h"
#include "pages/settings/credential_form.h"
#include "pages/settings/password_rules.h"
#include "pages/settings/settings_texts.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace T = SettingsTexts;

ChangePasswordDialog::ChangePasswordDialog(BackendApi &api, QWidget *parent)
    : QDialog(parent), m_api(api), m_form(new CredentialForm(this)), m_frame(*this, m_form)
{
    setObjectName(QStringLiteral("changePasswordDialog"));
    m_frame.setTitle(T::changePasswordTitle);
    m_current = m_form->addField(T::currentPassword, QStringLiteral("currentPassword"), true);
    m_new = m_form->addField(T::newPassword, QStringLiteral("newPassword"), true);
    m_new->setPlaceholderText(T::newPasswordHint);
    m_confirmation = m_form->addField(T::confirmNewPassword, QStringLiteral("confirmNewPassword"), true);
    connect(m_confirmation, &QLineEdit::returnPressed, this, [this] { detached(submit()); });

    m_cancel = m_frame.addTextAction(T::cancel);
    m_cancel->setObjectName(QStringLiteral("changePasswordCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = new BusyButton(T::changeAction, this);
    m_submit->setObjectName(QStringLiteral("changePasswordSubmit"));
    connect(m_submit, &QPushButton::clicked, this, [this] { detached(submit()); });
    m_frame.addAction(m_submit);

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
    case PasswordRules::Problem::TooShort: return T::newPasswordTooShort;
    case PasswordRules::Problem::LettersAndDigitsNeeded: return T::newPasswordNeedsBoth;
    case PasswordRules::Problem::None: break;
    }
    if (next == current)
        return T::newPasswordSame;
    if (m_confirmation->text() != next)
        return T::confirmationDiffers;
    return std::nullopt;
}

QCoro::Task<void> ChangePasswordDialog::submit()
{
    if (m_busy)
        co_return;
    if (const std::optional<QString> problem = validate()) {
        m_error = problem;
        redraw();
        co_return;
    }
    QPointer<ChangePasswordDialog> self(this);
    m_busy = true;
    m_error.reset();
    redraw();

    std::optional<QString> failure;
    try {
        failure = co_await m_api.changePassword(m_current->text(), m_new->text());
    } catch (const std::exception &error) {
        // An answer cut off while read has no message of its own.
        failure = errorTextForm(error);
    }
    if (!self || m_closed)
        co_return;
    m_busy = false;
    if (!failure) {
        accept();
        co_return;
    }
    m_error = failure;
    redraw();
}

void ChangePasswordDialog::redraw()
{
    m_form->setError(m_error);
    m_form->setBusy(m_busy);
    m_submit->setBusy(m_busy);
    m_cancel->setEnabled(!m_busy);
    emit redrawn();
}

void ChangePasswordDialog::done(int result)
{
    m_closed = true;
    m_form->clear();
    QDialog::done(result);
}
