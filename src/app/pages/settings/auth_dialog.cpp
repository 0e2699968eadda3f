#include "pages/settings/auth_dialog.h"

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

AuthDialog::AuthDialog(BackendApi &api, QWidget *parent)
    : QDialog(parent), m_api(api), m_form(new CredentialForm(this)), m_frame(*this, m_form)
{
    setObjectName(QStringLiteral("authDialog"));
    m_email = m_form->addField(T::email, QStringLiteral("authEmail"), false);
    m_email->setPlaceholderText(T::emailHint);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = m_form->addField(T::password, QStringLiteral("authPassword"), true);
    m_displayName = m_form->addField(T::displayName, QStringLiteral("authDisplayName"), false);
    connect(m_email, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { detached(submit()); });

    m_toggle = m_frame.addTextAction(QString());
    m_toggle->setObjectName(QStringLiteral("authToggleMode"));
    connect(m_toggle, &QPushButton::clicked, this, &AuthDialog::toggleMode);
    m_cancel = m_frame.addTextAction(T::cancel);
    m_cancel->setObjectName(QStringLiteral("authCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = new BusyButton(QString(), this);
    m_submit->setObjectName(QStringLiteral("authSubmit"));
    connect(m_submit, &QPushButton::clicked, this, [this] { detached(submit()); });
    m_frame.addAction(m_submit);
    // Enter is the fields' own: it moves on from the e-mail and submits from the password.
    for (QPushButton *button : {m_toggle, m_cancel})
        button->setAutoDefault(false);

    redraw();
    m_email->setFocus();
}

void AuthDialog::toggleMode()
{
    if (m_busy)
        return;
    m_registerMode = !m_registerMode;
    m_error.reset();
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
        case PasswordRules::Problem::TooShort: return T::passwordTooShort;
        case PasswordRules::Problem::LettersAndDigitsNeeded: return T::passwordNeedsBoth;
        case PasswordRules::Problem::None: break;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> AuthDialog::submit()
{
    if (m_busy)
        co_return;
    if (const std::optional<QString> problem = validate()) {
        m_error = problem;
        redraw();
        co_return;
    }
    QPointer<AuthDialog> self(this);
    m_busy = true;
    m_error.reset();
    redraw();

    std::optional<QString> failure;
    try {
        if (m_registerMode)
            failure = co_await m_api.registerAccount(m_email->text(), m_password->text(), m_displayName->text());
        else
            failure = co_await m_api.login(m_email->text(), m_password->text());
    } catch (const std::exception &error) {
        // A malformed answer or one cut off while read has no message of its own.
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

void AuthDialog::redraw()
{
    m_frame.setTitle(m_registerMode ? T::registerTitle : T::signInTitle);
    m_password->setPlaceholderText(m_registerMode ? T::newPasswordHint : T::signInPasswordHint);
    m_form->setFieldVisible(m_displayName, m_registerMode);
    m_form->setError(m_error);
    m_form->setBusy(m_busy);
    m_toggle->setText(m_registerMode ? T::toSignIn : T::toRegister);
    m_submit->setLabel(m_registerMode ? T::registerAction : T::signInAction);
    m_submit->setBusy(m_busy);
    m_toggle->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    emit redrawn();
}

void AuthDialog::done(int result)
{
    m_closed = true;
    m_form->clear();
    QDialog::done(result);
}
