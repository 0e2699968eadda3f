#include "pages/settings/time_picker_dialog.h"

#include "pages/settings/settings_texts.h"

#include <QPushButton>
#include <QTimeEdit>

namespace T = SettingsTexts;

TimePickerDialog::TimePickerDialog(QTime initial, QWidget *parent)
    : QDialog(parent)
    , m_edit(new QTimeEdit(initial, this))
    , m_frame(*this, m_edit)
{
    setObjectName(QStringLiteral("timePickerDialog"));
    m_frame.setTitle(T::pickTimeTitle);
    m_edit->setObjectName(QStringLiteral("timePickerEdit"));
    m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_edit->setAccessibleName(T::pickTimeTitle);
    m_edit->setMinimumWidth(200);
    m_edit->setMinimumHeight(36);
    QPushButton *cancel = m_frame.addTextAction(T::cancel);
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *confirm = m_frame.addTextAction(T::confirm);
    confirm->setObjectName(QStringLiteral("timePickerConfirm"));
    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    m_edit->setFocus();
}

QTime TimePickerDialog::time() const
{
    return m_edit->time();
}
