#include "widgets/confirm_dialog.h"

#include "style/theme.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *questionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("confirmQuestion"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::bodyText);
    label->setPalette(palette);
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
