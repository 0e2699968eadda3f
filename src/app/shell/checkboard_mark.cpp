#include "shell/checkboard_mark.h"

#include "style/ink.h"

#include <QPainter>

#include <array>

namespace {

constexpr int kRadius = 6;
constexpr int kBorder = 1;
constexpr int kMargin = 3;
constexpr int kCells = 4;
constexpr int kGap = 1;

// Row by row from the top; X is a blue cell.
constexpr std::array<const char *, kCells> kPattern = {"X.X.", ".X..", "X..X", "..X."};

} // namespace

CheckboardMark::CheckboardMark(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kSize, kSize);
}

QSize CheckboardMark::sizeHint() const
{
    return {kSize, kSize};
}

void CheckboardMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The border is drawn on the half-pixel so that it covers exactly the outermost pixels.
    const QRectF tile
        = QRectF(0, 0, kSize, kSize).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0);
    painter.setPen(QPen(ink(Ink::Border), kBorder));
    painter.setBrush(ink(Ink::Card));
    painter.drawRoundedRect(tile, kRadius - kBorder / 2.0, kRadius - kBorder / 2.0);

    // The margin lies inside the border: 22 pixels remain for four cells and three gaps.
    const qreal origin = kBorder + kMargin;
    const qreal cell = (kSize - 2.0 * origin - (kCells - 1) * kGap) / kCells;
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const bool filled = kPattern[row][column] == 'X';
            painter.setBrush(ink(filled ? Ink::Accent : Ink::Chip));
            painter.drawRect(QRectF(origin + column * (cell + kGap), origin + row * (cell + kGap), cell, cell));
        }
    }
}
