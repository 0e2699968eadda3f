#pragma once

#include <QWidget>

// The tutorial's progress: one short bar per slide, the current one long and dark. Screen
// readers hear it as "第 2 / 3 页".
class WelcomeProgress final : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeProgress(int count, QWidget *parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const int m_count;
    int m_current = 0;
};
