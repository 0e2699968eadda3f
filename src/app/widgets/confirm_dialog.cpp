#include "widgets/confirm_dialog.h"

#include "style/theme.h"
#include "style/widget_look.h"

#include <QLabel>
#include <QPushButton>

ConfirmDialog::ConfirmDialog(const QString &title, const QString &question, const QString &confirmLabel,
                             QWidget *parent, const QString &declineLabel)
    : QDialog(parent)
    , m_question(WidgetLook::label(question, {.color = Ink::Body, .wrap = true}, this))
    , m_frame(*this, m_question)
{
    setObjectName(QStringLiteral("confirmDialog"));
    m_question->setObjectName(QStringLiteral("confirmQuestion"));
    m_question->setMinimumWidth(320);
    m_frame.setTitle(title);
    QPushButton *cancel = m_frame.addTextAction(declineLabel);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *confirm = m_frame.addTextAction(confirmLabel);
    confirm->setObjectName(QStringLiteral("confirmAccept"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    // The safe answer has the keyboard first.
    cancel->setFocus();
}
