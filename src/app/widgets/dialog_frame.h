#pragma once

#include <QString>

class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The frame the program's list dialogs share: a white surface, the title as a heading above
// the content, and a row of quiet text actions below it at the far end.
class DialogFrame final
{
public:
    // Lays `dialog` out around `content`, which keeps the size its owner gives it.
    DialogFrame(QDialog &dialog, QWidget *content);

    // The heading and the window's title.
    void setTitle(const QString &title);
    QString title() const;
    QPushButton *addTextAction(const QString &text);
    // Any other button at the end of the row (a filled main action, say).
    void addAction(QAbstractButton *button);

private:
    QDialog &m_dialog;
    QLabel *m_title;
    QHBoxLayout *m_actions;
};
