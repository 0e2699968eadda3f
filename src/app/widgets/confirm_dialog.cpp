#include "widgets/confirm_dialog.h"

#include "style/theme.h"
#include "style/widget_look.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *questionLabel(const QString &text, QWidget *parent)
{
    QLabel *label = WidgetLook::label(Theme::bodyText, 1.0, parent);
    label->setText(text);
    label->setObjectName(QStringLiteral("confirmQuestion"));
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    return label;
}

} // namespace

ConfirmDialog::ConfirmDialog(const QString &title, const QString &question, const QString &confirmLabel,
                             QWidget *parent, const QString &declineLabel)
    : QDialog(parent), m_frame(*this, questionLabel(question, this))
{
    setObjectName(QStringLiteral("confirmDialog"));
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
