#pragma once

#include "widgets/dialog_frame.h"

#include <QDialog>

// Asks before a step that can't be taken back: a title, the question, "取消" (rejects) and
// a button that confirms (accepts). Open it with DismissBarrier::open; Esc and a click beside
// it count as "取消".
class ConfirmDialog final : public QDialog
{
    Q_OBJECT

public:
    ConfirmDialog(const QString &title, const QString &question, const QString &confirmLabel,
                  QWidget *parent = nullptr);

private:
    DialogFrame m_frame;
};
