#include "pages/settings/credential_dialog.h"

#include "core/detached_task.h"
#include "core/tidewell_exception.h"
#include "pages/settings/busy_button.h"
#include "pages/settings/credential_form.h"
#include "pages/settings/settings_texts.h"

#include <QPointer>
#include <QPushButton>

CredentialDialog::CredentialDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new CredentialForm(this))
    , m_frame(*this, m_form)
{}

void CredentialDialog::addActions(const QString &cancelName, const QString &submitName)
{
    m_cancel = m_frame.addTextAction(SettingsTexts::cancel);
    m_cancel->setObjectName(cancelName);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = new BusyButton(QString(), this);
    m_submit->setObjectName(submitName);
    connect(m_submit, &QPushButton::clicked, this, [this] { detached(submit()); });
    m_frame.addAction(m_submit);
}

QCoro::Task<void> CredentialDialog::submit()
{
    if (m_busy)
        co_return;
    if (const std::optional<QString> problem = validate()) {
        m_error = problem;
        redraw();
        co_return;
    }
    QPointer<CredentialDialog> self(this);
    m_busy = true;
    m_error.reset();
    redraw();

    std::optional<QString> failure;
    try {
        failure = co_await send();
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

void CredentialDialog::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

void CredentialDialog::done(int result)
{
    m_closed = true;
    m_form->clear();
    QDialog::done(result);
}

void CredentialDialog::redraw()
{
    m_form->setError(m_error);
    m_form->setBusy(m_busy);
    m_submit->setBusy(m_busy);
    m_cancel->setEnabled(!m_busy);
    emit redrawn();
}
