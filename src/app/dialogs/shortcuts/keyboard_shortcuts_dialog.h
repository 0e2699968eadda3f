#pragma once

#include "widgets/dialog_frame.h"

#include <QDialog>

// Lists the program's keyboard shortcuts: each key, as a small key cap, beside what it does.
// One button, "关闭", accepts; Esc and a click beside it (DismissBarrier) close it as well.
class KeyboardShortcutsDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit KeyboardShortcutsDialog(QWidget *parent = nullptr);

private:
    DialogFrame m_frame;
};
