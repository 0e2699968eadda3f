#include "shell/home_frame.h"

#include "pages/brief/brief_page.h"
#include "pages/settings/settings_page.h"
#include "pages/topics/topic_page.h"
#include "shell/app_bar.h"
#include "shell/nav_rail.h"
#include "shell/nav_rail_item.h"
#include "widgets/placeholder_view.h"

#include "backend_on_test_server.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

enum class Trigger { Button, F11, AltReturn, AltKeypadEnter, HeldF11, F11InPage };

// The frame on a loopback server that knows no route: the pages' loads fail, which no test
// here looks at.
struct Fixture
{
    Fixture()
        : home(
            backend.api, [this] { return countRefresh(); }, [](const QString &) {}, nullptr)
    {
        home.resize(1360, 860);
    }

    QCoro::Task<void> countRefresh()
    {
        ++refreshes;
        co_return;
    }

    bool show()
    {
        home.show();
        return QTest::qWaitForWindowActive(&home);
    }

    BackendOnTestServer backend;
    int refreshes = 0;
    HomeFrame home;
};

void choose(HomeFrame &home, int index)
{
    QTest::mouseClick(home.rail()->item(index), Qt::LeftButton);
}

QImage iconImage(const QToolButton *button)
{
    return button->icon().pixmap(QSize(24, 24), 1.0).toImage();
}

} // namespace

class HomeFrameTest final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void destinationShowsItsTitleActionsAndOnlyItsPage_data();
    void destinationShowsItsTitleActionsAndOnlyItsPage();
    void switchingDestinationsRebuildsThePage();
    void briefStateReachesThePageNowAndWhenRebuilt();
    void refreshCallsTheRootOnEveryPressAlsoDuringALoad();
    void fullscreenTogglesAndRestoresTheWindow_data();
    void fullscreenTogglesAndRestoresTheWindow();
    void shortcutsDoNothingInsideADialog_data();
    void shortcutsDoNothingInsideADialog();
    void pageIsCentredAndCappedBelowTheAppBar_data();
    void pageIsCentredAndCappedBelowTheAppBar();

private:
    std::unique_ptr<Fixture> m_fixture;
};

void HomeFrameTest::cleanup()
{
    // The toggle's state is process-wide: a test that stopped half-way must not leave the
    // next one in fullscreen.
    if (m_fixture && m_fixture->home.isFullscreen())
        m_fixture->home.toggleFullscreen();
    m_fixture.reset();
}

void HomeFrameTest::destinationShowsItsTitleActionsAndOnlyItsPage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("refresh");

    QTest::newRow("brief") << 0 << QStringLiteral("今日日报") << true;
    QTest::newRow("topics") << 1 << QStringLiteral("订阅管理") << false;
    QTest::newRow("settings") << 2 << QStringLiteral("我的") << false;
}

void HomeFrameTest::destinationShowsItsTitleActionsAndOnlyItsPage()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(bool, refresh);

    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    QVERIFY(m_fixture->show());
    // Start elsewhere so that every row switches.
    choose(home, (index + 1) % 3);
    choose(home, index);

    QCOMPARE(home.selectedIndex(), index);
    QCOMPARE(home.appBar()->title(), title);
    QVERIFY(home.appBar()->fullscreenButton()->isVisible());
    QCOMPARE(home.appBar()->refreshButton()->isVisible(), refresh);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(home.rail()->item(i)->isSelected(), i == index);

    QCOMPARE(home.findChildren<BriefPage *>().size(), index == 0 ? 1 : 0);
    QCOMPARE(home.findChildren<TopicPage *>().size(), index == 1 ? 1 : 0);
    QCOMPARE(home.findChildren<SettingsPage *>().size(), index == 2 ? 1 : 0);
    const QList<QWidget *> pages{home.findChild<BriefPage *>(), home.findChild<TopicPage *>(),
                                 home.findChild<SettingsPage *>()};
    QCOMPARE(home.currentPage(), pages.at(index));
    QVERIFY(home.currentPage()->isVisible());
}

void HomeFrameTest::switchingDestinationsRebuildsThePage()
{
    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    QVERIFY(m_fixture->show());

    QPointer<QWidget> brief = home.currentPage();
    QVERIFY(qobject_cast<BriefPage *>(brief));
    choose(home, 1);
    QVERIFY(brief.isNull());
    QPointer<QWidget> topics = home.currentPage();

    // Choosing the shown destination again keeps its page.
    choose(home, 1);
    QCOMPARE(home.currentPage(), topics.data());

    choose(home, 0);
    QVERIFY(topics.isNull());
    choose(home, 1);
    QVERIFY(home.currentPage() != nullptr);
    QVERIFY(home.findChild<BriefPage *>() == nullptr);
}

void HomeFrameTest::briefStateReachesThePageNowAndWhenRebuilt()
{
    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    QVERIFY(m_fixture->show());
    const auto shownMessage = [&home]() -> QString {
        for (PlaceholderView *view : home.currentPage()->findChildren<PlaceholderView *>()) {
            if (view->isVisible())
                return view->message();
        }
        return {};
    };

    home.setState(std::nullopt, BriefLoadState::Failed, QStringLiteral("网络连接失败"));
    QCOMPARE(shownMessage(), QStringLiteral("网络连接失败"));

    // Handed over while another destination is shown, and given to the page built later.
    choose(home, 2);
    home.setState(std::nullopt, BriefLoadState::Failed, QStringLiteral("服务器繁忙"));
    choose(home, 0);
    QCOMPARE(shownMessage(), QStringLiteral("服务器繁忙"));
}

void HomeFrameTest::refreshCallsTheRootOnEveryPressAlsoDuringALoad()
{
    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    QVERIFY(m_fixture->show());
    home.setState(std::nullopt, BriefLoadState::Loading, QString());

    QToolButton *refresh = home.appBar()->refreshButton();
    QVERIFY(refresh->isEnabled());
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(m_fixture->refreshes, 2);
    QVERIFY(refresh->isEnabled());
}

void HomeFrameTest::fullscreenTogglesAndRestoresTheWindow_data()
{
    QTest::addColumn<Trigger>("trigger");

    QTest::newRow("button") << Trigger::Button;
    QTest::newRow("F11") << Trigger::F11;
    QTest::newRow("Alt+Return") << Trigger::AltReturn;
    QTest::newRow("Alt+Enter on the keypad") << Trigger::AltKeypadEnter;
    QTest::newRow("F11 held down (auto-repeat)") << Trigger::HeldF11;
    QTest::newRow("F11 in the brief page's text field") << Trigger::F11InPage;
}

void HomeFrameTest::fullscreenTogglesAndRestoresTheWindow()
{
    QFETCH(Trigger, trigger);

    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    QVERIFY(m_fixture->show());
    // The frame has the keyboard from the start: no click needed.
    QVERIFY(QApplication::focusWidget() == &home || home.isAncestorOf(QApplication::focusWidget()));
    if (trigger == Trigger::F11InPage) {
        auto *field = home.currentPage()->findChild<QLineEdit *>();
        QVERIFY(field != nullptr);
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
    }

    QToolButton *button = home.appBar()->fullscreenButton();
    const auto press = [&] {
        QWidget *focused = QApplication::focusWidget();
        switch (trigger) {
        case Trigger::Button:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Trigger::F11:
        case Trigger::F11InPage:
            QTest::keyClick(focused, Qt::Key_F11);
            break;
        case Trigger::AltReturn:
            QTest::keyClick(focused, Qt::Key_Return, Qt::AltModifier);
            break;
        case Trigger::AltKeypadEnter:
            QTest::keyClick(focused, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
            break;
        case Trigger::HeldF11:
            // QTest's own route through the shortcut map, with the press marked as repeated
            // (QTest::keyClick cannot mark it).
            QVERIFY(qt_sendShortcutOverrideEvent(focused, 0, Qt::Key_F11, Qt::NoModifier, QString(), true));
            break;
        }
    };
    const Qt::WindowStates before = home.windowState();
    const QImage enterIcon = iconImage(button);

    press();
    QVERIFY(home.isFullscreen());
    QVERIFY(home.windowState() & Qt::WindowFullScreen);
    QCOMPARE(button->toolTip(), QStringLiteral("退出全屏 (F11)"));
    QVERIFY(iconImage(button) != enterIcon);

    press();
    QVERIFY(!home.isFullscreen());
    QCOMPARE(home.windowState(), before);
    QCOMPARE(button->toolTip(), QStringLiteral("全屏 (F11)"));
    QCOMPARE(iconImage(button), enterIcon);
}

void HomeFrameTest::shortcutsDoNothingInsideADialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("modal");

    QTest::newRow("F11, modeless dialog") << int(Qt::Key_F11) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Alt+Return, modeless dialog")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("F11, modal dialog") << int(Qt::Key_F11) << Qt::KeyboardModifiers() << true;
}

void HomeFrameTest::shortcutsDoNothingInsideADialog()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, modal);

    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    QVERIFY(m_fixture->show());
    const Qt::WindowStates before = home.windowState();

    // A dialog of the frame (its child in the object tree, as page dialogs are).
    QDialog dialog(&home);
    auto *field = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(field);
    if (modal)
        dialog.open();
    else
        dialog.show();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);

    QTest::keyClick(field, Qt::Key(key), modifiers);
    QVERIFY(!home.isFullscreen());
    QCOMPARE(home.windowState(), before);
    QCOMPARE(home.appBar()->fullscreenButton()->toolTip(), QStringLiteral("全屏 (F11)"));
}

void HomeFrameTest::pageIsCentredAndCappedBelowTheAppBar_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("pageWidth");

    // The page area is the window less the rail (200) and the divider (1).
    QTest::newRow("1360: margins of 24") << 1360 << 1360 - 201 - 48;
    QTest::newRow("1800: capped at 1120") << 1800 << 1120;
}

void HomeFrameTest::pageIsCentredAndCappedBelowTheAppBar()
{
    QFETCH(int, windowWidth);
    QFETCH(int, pageWidth);

    m_fixture = std::make_unique<Fixture>();
    HomeFrame &home = m_fixture->home;
    home.resize(windowWidth, 860);
    QVERIFY(m_fixture->show());

    for (int index : {0, 1}) {
        choose(home, index);
        const QRect page(home.currentPage()->mapTo(&home, QPoint(0, 0)), home.currentPage()->size());
        const QRect bar(home.appBar()->mapTo(&home, QPoint(0, 0)), home.appBar()->size());
        QVERIFY(home.rail()->width() >= 190);
        QCOMPARE(page.width(), pageWidth);
        const int leftMargin = page.left() - bar.left();
        const int rightMargin = bar.right() - page.right();
        QVERIFY2(leftMargin >= 24 && qAbs(leftMargin - rightMargin) <= 1,
                 qPrintable(QStringLiteral("%1 / %2").arg(leftMargin).arg(rightMargin)));
        QCOMPARE(page.top(), bar.bottom() + 1 + 8);
    }
}

QTEST_MAIN(HomeFrameTest)
#include "tst_home_frame.moc"
