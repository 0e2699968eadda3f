#include "shell/checkboard_mark.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTest>

namespace {

// The mark's pattern, row by row from the top (X blue, . pale).
constexpr const char *kPattern[4] = {"X.X.", ".X..", "X..X", "..X."};

} // namespace

class CheckboardMarkTest final : public QObject
{
    Q_OBJECT

private slots:
    void pixelsShowTilePatternAndColours_data();
    void pixelsShowTilePatternAndColours();
};

void CheckboardMarkTest::pixelsShowTilePatternAndColours_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");

    const QColor blue(0x1A, 0x73, 0xE8);
    const QColor pale(0xF2, 0xF6, 0xFB);
    QTest::newRow("rounded corner shows what lies beneath") << QPoint(0, 0) << QColor(Qt::red);
    QTest::newRow("top border") << QPoint(15, 0) << QColor(0xE3, 0xEA, 0xF3);
    QTest::newRow("left border") << QPoint(0, 15) << QColor(0xE3, 0xEA, 0xF3);
    QTest::newRow("bottom border") << QPoint(15, 29) << QColor(0xE3, 0xEA, 0xF3);
    QTest::newRow("inner margin is white") << QPoint(2, 15) << QColor(Qt::white);
    QTest::newRow("inner margin at the right") << QPoint(27, 15) << QColor(Qt::white);

    // Cells start 4 pixels in (border and margin) and are 4.75 pixels wide with 1-pixel
    // gaps; the pixel two in from each cell's start lies wholly inside it.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QPoint inside(int(4 + column * 5.75) + 2, int(4 + row * 5.75) + 2);
            QTest::addRow("cell row %d column %d", row + 1, column + 1)
                << inside << (kPattern[row][column] == 'X' ? blue : pale);
        }
    }
}

void CheckboardMarkTest::pixelsShowTilePatternAndColours()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);

    // On a red ground, so that what the mark leaves unpainted shows.
    QWidget ground;
    ground.setAutoFillBackground(true);
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, Qt::red);
    ground.setPalette(palette);
    ground.resize(50, 50);
    auto *mark = new CheckboardMark(&ground);
    mark->move(10, 10);
    QCOMPARE(mark->size(), QSize(30, 30));

    const QImage image = ground.grab(mark->geometry()).toImage();
    QCOMPARE(image.pixelColor(pixel).name(), expected.name());
}

QTEST_MAIN(CheckboardMarkTest)
#include "tst_checkboard_mark.moc"
