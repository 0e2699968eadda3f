#include "pages/settings/auth_dialog.h"

#include "api/backend_api.h"
#include "core/detached_task.h"
#include "pages/settings/busy_button.h"
#include "pages/settings/credential_form.h"
#include "pages/settings/password_rules.h"
#include "pages/settings/settings_texts.h"

#include <QLineEdit>
#include <QPushButton>

namespace T = SettingsTexts;

AuthDialog::AuthDialog(BackendApi &api, QWidget *parent)
    : CredentialDialog(parent)
    , m_api(api)
{
    setObjectName(QStringLiteral("authDialog"));
    m_email = form()->addField(T::email, QStringLiteral("authEmail"), false);
    m_email->setPlaceholderText(T::emailHint);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = form()->addField(T::password, QStringLiteral("authPassword"), true);
    m_displayName = form()->addField(T::displayName, QStringLiteral("authDisplayName"), false);
    connect(m_email, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { detached(submit()); });

    m_toggle = frame().addTextAction(QString());
    m_toggle->setObjectName(QStringLiteral("authToggleMode"));
    // Enter is the fields' own: it moves on from the e-mail and submits from the password.
    m_toggle->setAutoDefault(false);
    connect(m_toggle, &QPushButton::clicked, this, &AuthDialog::toggleMode);
    addActions(QStringLiteral("authCancel"), QStringLiteral("authSubmit"));

    redraw();
    m_email->setFocus();
}

void AuthDialog::toggleMode()
{
    if (isBusy())
        return;
    m_registerMode = !m_registerMode;
    clearError();
    redraw();
}

std::optional<QString> AuthDialog::validate() const
{
    const QString email = m_email->text().trimmed();
    if (!email.contains(u'@') || !email.contains(u'.'))
        return T::invalidEmail;
    const QString password = m_password->text();
    if (password.isEmpty())
        return T::passwordRequired;
    if (m_registerMode) {
        switch (PasswordRules::check(password)) {
        case PasswordRules::Problem::TooShort:
            return T::passwordTooShort;
        case PasswordRules::Problem::LettersAndDigitsNeeded:
            return T::passwordNeedsBoth;
        case PasswordRules::Problem::None:
            break;
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthDialog::send()
{
    if (m_registerMode)
        return m_api.registerAccount(m_email->text(), m_password->text(), m_displayName->text());
    return m_api.login(m_email->text(), m_password->text());
}

void AuthDialog::redraw()
{
    frame().setTitle(m_registerMode ? T::registerTitle : T::signInTitle);
    m_password->setPlaceholderText(m_registerMode ? T::newPasswordHint : T::signInPasswordHint);
    form()->setFieldVisible(m_displayName, m_registerMode);
    m_toggle->setText(m_registerMode ? T::toSignIn : T::toRegister);
    submitButton()->setLabel(m_registerMode ? T::registerAction : T::signInAction);
    m_toggle->setEnabled(!isBusy());
    CredentialDialog::redraw();
}
