#pragma once

#include <QLabel>

// A label whose text wraps into at most a number of lines and ends in an ellipsis when it goes
// on. Screen readers and text() still have the whole text.
class ClampedLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ClampedLabel(int maxLines, QWidget *parent = nullptr);

    // The lines as shown at the label's width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_maxLines;
    // A layout asks for the same width again and again; the last answer is kept.
    mutable QString m_measuredText;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};
