#pragma once

#include "widgets/dialog_frame.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;

// Asks for a custom topic: its name (which has the keyboard first) and its keywords. "添加"
// accepts, "取消", Esc and a click beside it (open it with DismissBarrier::open) reject. Enter
// submits nothing, so a keyword list is never sent half typed.
class CustomTopicDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CustomTopicDialog(QWidget *parent = nullptr);

    // The name without white space at either end.
    QString name() const;
    QStringList keywords() const;

    // Splits at every run of commas (ASCII, full-width, ideographic) and white space, trims
    // each piece and drops the empty ones; order and duplicates stay.
    static QStringList splitKeywords(const QString &text);

private:
    QLineEdit *m_name;
    QLineEdit *m_keywords;
    DialogFrame m_frame;
};
