#pragma once

#include "widgets/dialog_frame.h"

#include <QDialog>
#include <QTime>

class QTimeEdit;

// Picks a time of day (24-hour clock): "确定" accepts, "取消", Esc and a click beside it reject.
class TimePickerDialog final : public QDialog
{
    Q_OBJECT

public:
    TimePickerDialog(QTime initial, QWidget *parent = nullptr);

    QTime time() const;

private:
    QTimeEdit *m_edit;
    DialogFrame m_frame;
};
