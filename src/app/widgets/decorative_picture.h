#pragma once

#include <QIcon>
#include <QWidget>

// A picture that only decorates text beside it (a placeholder's icon or emoji, a row's icon):
// painted, not a label, so screen readers meet no nameless image and read the text instead.
class DecorativePicture final : public QWidget
{
    Q_OBJECT

public:
    explicit DecorativePicture(int size, QWidget *parent = nullptr);

    void setIcon(const QIcon &icon);
    void setEmoji(const QString &emoji);

    QString emoji() const { return m_emoji; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QIcon m_icon;
    QString m_emoji;
};
