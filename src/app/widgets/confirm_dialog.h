#pragma once

#include "widgets/dialog_frame.h"
#include "widgets/widget_texts.h"

#include <QDialog>

class QLabel;

// Asks before a step: a title, the question, a button that declines (WidgetTexts::cancel
// unless told otherwise; rejects) and one that confirms (accepts). Open it with DismissBarrier::open; Esc
// and a click beside it count as declining.
class ConfirmDialog final : public QDialog
{
    Q_OBJECT

public:
    ConfirmDialog(const QString &title, const QString &question, const QString &confirmLabel, QWidget *parent = nullptr,
                  const QString &declineLabel = WidgetTexts::cancel);

private:
    QLabel *m_question;
    DialogFrame m_frame;
};
