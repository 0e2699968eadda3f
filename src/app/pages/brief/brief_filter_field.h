#pragma once

#include <QLineEdit>

class QAction;

// The brief page's filter field: a magnifier in front, and while it holds text a cloud button
// (search the archive for it) and a clear button at its end, both reachable with Tab and named
// by their tooltips. It reports committed text only: what an input method is still composing
// changes nothing until it is committed (or cancelled, or the field loses the focus). Esc
// empties it, and from an empty field asks to go back to the list.
class BriefFilterField final : public QLineEdit
{
    Q_OBJECT

public:
    explicit BriefFilterField(QWidget *parent = nullptr);

    // The text the filter holds: the committed text.
    QString filterText() const { return m_filterText; }

signals:
    void filterTextChanged(const QString &text);
    void cloudSearchRequested();
    // Esc in an empty field.
    void leaveRequested();

protected:
    bool event(QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void takeText();

    QString m_filterText;
    bool m_composing = false;
    QAction *m_cloudAction;
    QAction *m_clearAction;
};
