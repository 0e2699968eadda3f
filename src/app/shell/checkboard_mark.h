#pragma once

#include <QWidget>

// The program's mark: a 30 × 30 white tile (radius 6, 1-pixel border, 3 pixels of inner
// margin) holding a 4 × 4 checkerboard-like pattern of blue cells with 1-pixel gaps.
class CheckboardMark final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 30;

    explicit CheckboardMark(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
