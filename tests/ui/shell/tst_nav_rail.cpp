#include "shell/nav_rail.h"
#include "shell/nav_rail_item.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class NavRailTest final : public QObject
{
    Q_OBJECT

private slots:
    void destinationsAnnounceTheirLabelAndSelection();
    void keyboardMovesFocusAndChooses_data();
    void keyboardMovesFocusAndChooses();
};

namespace {

// A rail with three destinations, the first selected, shown in its own window.
struct Fixture
{
    Fixture()
    {
        rail.addDestination(QStringLiteral("日报"), IconShape::Article);
        rail.addDestination(QStringLiteral("订阅"), IconShape::Tune);
        rail.addDestination(QStringLiteral("我的"), IconShape::Person);
        rail.setSelectedIndex(0);
        rail.resize(rail.sizeHint().expandedTo(QSize(200, 400)));
    }

    NavRail rail{QStringLiteral("Tidewell"), QStringLiteral("每日行业信息 · 多源核实")};
};

} // namespace

void NavRailTest::destinationsAnnounceTheirLabelAndSelection()
{
    Fixture f;
    f.rail.setSelectedIndex(1);
    QVERIFY(f.rail.width() >= 190);
    const QStringList labels = {QStringLiteral("日报"), QStringLiteral("订阅"), QStringLiteral("我的")};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(f.rail.item(i));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), labels[i]);
        // A page tab, selected while its page is shown.
        QCOMPARE(accessible->role(), QAccessible::PageTab);
        QCOMPARE(bool(accessible->state().selected), i == 1);
        QCOMPARE(f.rail.item(i)->focusPolicy(), Qt::StrongFocus);
    }
    // A press reports the choice but leaves the selection to the owner of the rail.
    QSignalSpy chosen(&f.rail, &NavRail::destinationChosen);
    QTest::mouseClick(f.rail.item(2), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 2);
    QCOMPARE(f.rail.selectedIndex(), 1);
    QVERIFY(f.rail.item(1)->isSelected());
    QVERIFY(!f.rail.item(2)->isSelected());

    // A screen reader's press chooses as a click does; the selection stays with the page shown.
    QAccessibleInterface *third = QAccessible::queryAccessibleInterface(f.rail.item(2));
    QVERIFY(third->actionInterface());
    QCOMPARE(third->actionInterface()->actionNames().constFirst(), QAccessibleActionInterface::pressAction());
    QVERIFY(!third->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 2);
    QVERIFY(!f.rail.item(2)->isSelected());
    QVERIFY(!third->state().selected);
    QVERIFY(QAccessible::queryAccessibleInterface(f.rail.item(1))->state().selected);
    // Once the owner shows the page, the tabs say so.
    f.rail.setSelectedIndex(2);
    QVERIFY(third->state().selected);
    QVERIFY(!QAccessible::queryAccessibleInterface(f.rail.item(1))->state().selected);
}

void NavRailTest::keyboardMovesFocusAndChooses_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("chosen"); // -1: nothing chosen

    QTest::newRow("down moves without choosing") << QList<int>{Qt::Key_Down} << 1 << -1;
    QTest::newRow("down twice, Enter") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2 << 2;
    QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Down, Qt::Key_Enter} << 1 << 1;
    QTest::newRow("Space") << QList<int>{Qt::Key_Right, Qt::Key_Space} << 1 << 1;
    QTest::newRow("up wraps to the last") << QList<int>{Qt::Key_Up, Qt::Key_Return} << 2 << 2;
    QTest::newRow("Tab leaves for the next destination") << QList<int>{Qt::Key_Tab} << 1 << -1;
}

void NavRailTest::keyboardMovesFocusAndChooses()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, focused);
    QFETCH(int, chosen);

    Fixture f;
    f.rail.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.rail));
    f.rail.item(0)->setFocus(Qt::TabFocusReason);
    QSignalSpy spy(&f.rail, &NavRail::destinationChosen);
    for (int key : keys) {
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QCOMPARE(QApplication::focusWidget(), f.rail.item(focused));
    QCOMPARE(spy.size(), chosen < 0 ? 0 : 1);
    if (chosen >= 0)
        QCOMPARE(spy.at(0).at(0).toInt(), chosen);
}

QTEST_MAIN(NavRailTest)
#include "tst_nav_rail.moc"
