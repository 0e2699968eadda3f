#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps to a new row when the width runs out, with one
// spacing between items and between rows. Rows are as tall as their tallest item.
class FlowLayout final : public QLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect (or only measures when apply is false); gives the used height.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
};
