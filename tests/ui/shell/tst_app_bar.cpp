#include "shell/app_bar.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class AppBarTest final : public QObject
{
    Q_OBJECT

private slots:
    void fullscreenButtonFollowsTheState();
    void accentLineRunsFromBlueToLighterBlue();
};

namespace {

QImage iconImage(const QToolButton *button)
{
    return button->icon().pixmap(QSize(24, 24), 1.0).toImage();
}

QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

void AppBarTest::fullscreenButtonFollowsTheState()
{
    AppBar bar;
    QToolButton *button = bar.fullscreenButton();
    QCOMPARE(button->toolTip(), QStringLiteral("全屏 (F11)"));
    QCOMPARE(accessibleName(button), QStringLiteral("全屏 (F11)"));
    QCOMPARE(accessibleName(bar.refreshButton()), QStringLiteral("刷新日报"));
    QCOMPARE(bar.refreshButton()->toolTip(), QStringLiteral("刷新日报"));
    const QImage enterIcon = iconImage(button);

    bar.setFullscreen(true);
    QCOMPARE(button->toolTip(), QStringLiteral("退出全屏 (F11)"));
    QCOMPARE(accessibleName(button), QStringLiteral("退出全屏 (F11)"));
    const QImage exitIcon = iconImage(button);
    QVERIFY(exitIcon != enterIcon);

    bar.setFullscreen(false);
    QCOMPARE(button->toolTip(), QStringLiteral("全屏 (F11)"));
    QCOMPARE(iconImage(button), enterIcon);

    // The bar only reports presses; its owner decides the state.
    QSignalSpy requested(&bar, &AppBar::fullscreenRequested);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(requested.size(), 1);
    QVERIFY(!bar.isFullscreen());
}

void AppBarTest::accentLineRunsFromBlueToLighterBlue()
{
    AppBar bar;
    bar.resize(800, bar.sizeHint().height());
    QCOMPARE(bar.height(), 58);
    const QImage image = bar.grab().toImage();
    const auto near = [](QColor actual, QColor expected) {
        return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
               && qAbs(actual.blue() - expected.blue()) <= 2;
    };
    for (int y : {56, 57}) {
        QVERIFY2(near(image.pixelColor(0, y), QColor(0x1A, 0x73, 0xE8)), qPrintable(image.pixelColor(0, y).name()));
        QVERIFY2(near(image.pixelColor(799, y), QColor(0x42, 0x85, 0xF4)), qPrintable(image.pixelColor(799, y).name()));
    }
    // Just above the line the bar is plain again.
    QVERIFY(!near(image.pixelColor(0, 55), QColor(0x1A, 0x73, 0xE8)));
}

QTEST_MAIN(AppBarTest)
#include "tst_app_bar.moc"
