#pragma once

#include <QObject>

class QWidget;

// The size of the reading text from the keyboard and the wheel, anywhere in one window: Ctrl+=
// (or Ctrl++) and Ctrl with the wheel turned up make it larger, Ctrl+- and the wheel turned down
// smaller, Ctrl+0 normal. Ctrl with the wheel then neither scrolls nor zooms what is under it.
class TextSizeKeys final : public QObject
{
    Q_OBJECT

public:
    // The keys act while the keyboard is in `scope` (and its children); the wheel over any
    // widget of `scope`'s window.
    explicit TextSizeKeys(QWidget &scope);
    ~TextSizeKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_scope;
    // Wheels that turn in small steps (touchpads) add up to whole notches.
    int m_wheelRemainder = 0;
};
