#pragma once

#include "style/chip_look.h"

#include <QFont>
#include <QWidget>

class QPainter;

// A short label inside an outlined box on the chip background. The static helpers let list
// delegates paint the same chip without a widget per row.
class CompactChip : public QWidget
{
    Q_OBJECT

public:
    // A plain chip: secondary-coloured label, the usual light border.
    explicit CompactChip(const QString &text, QWidget *parent = nullptr);
    explicit CompactChip(ChipLook look, QWidget *parent = nullptr);

    const ChipLook &look() const { return m_look; }
    QString text() const { return m_look.text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static ChipLook plainLook(const QString &text);
    // The chip's small label font, derived from the surrounding text's font.
    static QFont chipFont(const QFont &base);
    static QSize sizeFor(const QString &text, const QFont &chipFont);
    // Draws the chip filling rect; the label is elided when rect is too narrow for it.
    static void paint(QPainter &painter, const QRect &rect, const ChipLook &look, const QFont &chipFont);

    // The chip's label size in relation to the text around it.
    static constexpr qreal chipScale = 0.85;
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ChipLook m_look;
};
