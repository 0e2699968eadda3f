// Reading comfort in the real frame against a loopback server: the reading text's size from
// the keys, the wheel and the "我的" page, reaching the cards (the reader's card kept in view)
// and the reading dialogs; the dark look reaching every part of the frame and leaving nothing
// behind when it goes; and the choice kept on this computer.

#include "shell/home_frame.h"

#include "backend_on_test_server.h"
#include "core/appearance_prefs.h"
#include "dialogs/article_detail/article_detail_dialog.h"
#include "dialogs/article_detail/selectable_text.h"
#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/history/history_dialog.h"
#include "pages/brief/brief_page.h"
#include "pages/settings/settings_choice.h"
#include "pages/settings/settings_page.h"
#include "shell/appearance_sync.h"
#include "style/appearance.h"
#include "style/theme.h"
#include "widgets/pull_to_refresh.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QJsonObject item(int i)
{
    // Summaries of one to four lines, so that cards differ in height as real ones do.
    QString summary;
    for (int line = 0; line <= i % 4; ++line)
        summary += u"第 %1 条的摘要，写满一整行的内容，说明这条消息的来龙去脉与影响范围。"_s.arg(i);
    return {{"id", u"c%1"_s.arg(i)},
            {"title", u"条目 %1"_s.arg(i)},
            {"summary", summary},
            {"verification_status", i % 2 ? "verified" : "single_source"},
            {"sources", QJsonArray{QJsonObject{{"domain", "example.com"}, {"url", "https://example.com/a"}}}}};
}

DailyBrief longBrief(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(item(i));
    return DailyBrief::fromJson(QJsonObject{{"brief_date", "2026-12-16"},
                                            {"sections", QJsonArray{QJsonObject{{"items", items}}}},
                                            {"stats", QJsonObject{{"item_count", count}, {"verified_count", 3}}},
                                            {"disclaimer", u"内容仅供参考。"_s}});
}

void wheel(QWidget *widget, int angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The reading text's size as it was set: 100 % before each case.
int percent()
{
    return Appearance::current().textPercent();
}

} // namespace

class ReadingComfortTest final : public QObject
{
    Q_OBJECT

private:
    static constexpr int kItems = 80;

    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<HomeFrame> home;

    BriefPage *brief() const { return home->briefPage(); }
    QListView *list() const { return brief()->findChild<QListView *>(u"briefList"_s); }
    QModelIndex row(int number) const { return list()->model()->index(number, 0); }
    // Once the last card is measured again, every card is.
    bool measured() const { return list()->visualRect(row(list()->model()->rowCount() - 1)).isValid(); }

private slots:
    void initTestCase() { Theme::apply(*qApp); }

    void init()
    {
        Appearance &appearance = Appearance::current();
        appearance.setChoice(Appearance::Choice::Light);
        appearance.setSystemPrefersDark(false);
        appearance.resetText();
        backend = std::make_unique<BackendOnTestServer>();
        backend->server.on("GET", "/auth/me", ScriptedResponse::ok(QJsonObject{{"email", "me@example.com"}}));
        backend->server.on("GET", "/topics", ScriptedResponse::ok(QJsonArray{}));
        backend->server.on("GET", "/topics/presets", ScriptedResponse::ok(QJsonObject{}));
        home = std::make_unique<HomeFrame>(
            backend->api, []() -> QCoro::Task<void> { co_return; }, [](const QString &) {}, nullptr);
        home->setState(longBrief(kItems), BriefLoadState::Ready, QString());
        home->resize(1200, 800);
        home->show();
        QVERIFY(QTest::qWaitForWindowActive(home.get()));
        QTRY_VERIFY(measured());
    }

    void cleanup()
    {
        home.reset();
        backend.reset();
        Appearance::current().setChoice(Appearance::Choice::Light);
        Appearance::current().resetText();
    }

    void keysSizeTheReadingText_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("inFilter");
        QTest::addColumn<int>("after");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+= in the list") << 100 << int(Qt::Key_Equal) << ctrl << false << 110;
        QTest::newRow("Ctrl++") << 100 << int(Qt::Key_Plus) << ctrl << false << 110;
        QTest::newRow("Ctrl+Shift+= (Ctrl++ on a US keyboard)")
            << 130 << int(Qt::Key_Equal) << (ctrl | Qt::ShiftModifier) << false << 140;
        QTest::newRow("Ctrl+- in the filter") << 100 << int(Qt::Key_Minus) << ctrl << true << 90;
        QTest::newRow("Ctrl+0 back to normal") << 170 << int(Qt::Key_0) << ctrl << false << 100;
        QTest::newRow("Ctrl+= at the largest") << 200 << int(Qt::Key_Equal) << ctrl << false << 200;
        QTest::newRow("Ctrl+- at the smallest") << 80 << int(Qt::Key_Minus) << ctrl << true << 80;
    }
    void keysSizeTheReadingText()
    {
        QFETCH(int, before);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, inFilter);
        QFETCH(int, after);
        Appearance::current().setTextPercent(before);
        if (inFilter)
            QVERIFY(brief()->focusFilter());
        else
            QVERIFY(brief()->focusList());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(percent(), after);
        if (inFilter)
            QVERIFY(brief()->filterText().isEmpty()); // the key went to the shortcut, not the field
    }

    void theWheelWithCtrlSizesTheTextAndNothingElse()
    {
        QWidget *viewport = list()->viewport();
        QScrollBar *bar = list()->verticalScrollBar();
        wheel(viewport, 120, Qt::ControlModifier); // at the top: without Ctrl this would pull to refresh
        QCOMPARE(percent(), 110);
        QCOMPARE(bar->value(), 0);
        const auto *pull = list()->findChild<PullToRefresh *>();
        QVERIFY(pull);
        QVERIFY(!pull->isRefreshing());
        wheel(viewport, -120, Qt::ControlModifier);
        wheel(viewport, -120, Qt::ControlModifier);
        QCOMPARE(percent(), 90);
        // A touchpad's small steps add up to whole notches.
        wheel(viewport, 60, Qt::ControlModifier);
        QCOMPARE(percent(), 90);
        wheel(viewport, 60, Qt::ControlModifier);
        QCOMPARE(percent(), 100);
        // Over a text that would zoom itself, in a dialog of the frame's.
        auto *dialog = new ArticleDetailDialog(longBrief(1).items().at(0), home.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *summary = dialog->findChild<SelectableText *>(u"summary"_s);
        const qreal before = summary->font().pointSizeF();
        wheel(summary->viewport(), 120, Qt::ControlModifier);
        QCOMPARE(percent(), 110);
        QCOMPARE(summary->font().pointSizeF(), before * 1.1);
        dialog->close();
        // Without Ctrl the wheel scrolls as before and leaves the size.
        wheel(viewport, -240, Qt::NoModifier);
        QCOMPARE(percent(), 110);
        QVERIFY(bar->value() > 0);
    }

    void theReadingDialogsTakeTheKeysToo_data()
    {
        QTest::addColumn<std::function<QDialog *(HomeFrame &, BackendApi &)>>("open");
        QTest::addColumn<QString>("text");
        QTest::newRow("detail") << std::function<QDialog *(HomeFrame &, BackendApi &)>(
            [](HomeFrame &home, BackendApi &) { return new ArticleDetailDialog(longBrief(1).items().at(0), &home); })
                                << u"summary"_s;
        QTest::newRow("history") << std::function<QDialog *(HomeFrame &, BackendApi &)>(
            [](HomeFrame &home, BackendApi &api) { return new HistoryDialog(api, std::nullopt, &home); })
                                 << u"dialogTitle"_s;
        QTest::newRow("cloud search") << std::function<QDialog *(HomeFrame &, BackendApi &)>(
            [](HomeFrame &home, BackendApi &api) { return new CloudSearchDialog(api, u"电池"_s, &home); })
                                      << u"dialogTitle"_s;
    }
    void theReadingDialogsTakeTheKeysToo()
    {
        QFETCH(std::function<QDialog *(HomeFrame &, BackendApi &)>, open);
        QFETCH(QString, text);
        QDialog *dialog = open(*home, backend->api);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *shown = dialog->findChild<QWidget *>(text);
        QVERIFY(shown);
        const qreal before = shown->font().pointSizeF();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(percent(), 120);
        QCOMPARE(shown->font().pointSizeF(), before * 1.2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(shown->font().pointSizeF(), before);
        dialog->close();
    }

    void cardsGrowAndTheCurrentCardStaysInView()
    {
        QVERIFY(brief()->focusList());
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(list(), Qt::Key_Down);
        const QModelIndex current = list()->currentIndex();
        QVERIFY(current.row() >= 25);
        const QRect before = list()->visualRect(current);
        QVERIFY(list()->viewport()->rect().contains(before.topLeft()));
        const int headerBefore = list()->visualRect(row(0)).height();

        Appearance::current().setTextPercent(200);
        QTRY_VERIFY(measured());
        QTRY_VERIFY(list()->viewport()->updatesEnabled()); // the place is restored
        const QRect after = list()->visualRect(current);
        QVERIFY2(after.height() > before.height() * 3 / 2,
                 qPrintable(u"%1 -> %2"_s.arg(before.height()).arg(after.height())));
        QVERIFY2(std::abs(after.top() - before.top()) <= 2,
                 qPrintable(u"%1 -> %2"_s.arg(before.top()).arg(after.top())));
        QCOMPARE(list()->currentIndex(), current);

        Appearance::current().setTextPercent(80);
        QTRY_VERIFY(measured());
        QTRY_VERIFY(list()->viewport()->updatesEnabled());
        QVERIFY(std::abs(list()->visualRect(current).top() - before.top()) <= 2);
        // The header row is measured again with the cards.
        QVERIFY(list()->visualRect(row(0)).height() < headerBefore);
    }

    // At the end of the list the card cannot keep its place when the cards shrink: the list
    // shows its end and paints again all the same.
    void atTheEndOfTheListSmallerTextLeavesTheListPainting()
    {
        QVERIFY(brief()->focusList());
        QTest::keyClick(list(), Qt::Key_End);
        const QModelIndex last = list()->currentIndex();
        QCOMPARE(last.row(), list()->model()->rowCount() - 1);

        Appearance::current().setTextPercent(80);
        QTRY_VERIFY(measured());
        QTRY_VERIFY(list()->viewport()->updatesEnabled());
        QCOMPARE(list()->verticalScrollBar()->value(), list()->verticalScrollBar()->maximum());
        QVERIFY(list()->viewport()->rect().intersects(list()->visualRect(last)));
    }

    void withoutACurrentCardTheFirstCardOnScreenStays()
    {
        QScrollBar *bar = list()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2 + 37);
        QVERIFY(!list()->currentIndex().isValid());
        // The card that starts on screen: the one at the top, or the next when that one is cut.
        QModelIndex first = list()->indexAt(QPoint(10, 0));
        if (list()->visualRect(first).top() < 0)
            first = row(first.row() + 1);
        QVERIFY(first.row() > 5);
        const QRect before = list()->visualRect(first);

        Appearance::current().setTextPercent(150);
        QTRY_VERIFY(measured());
        QTRY_VERIFY(list()->viewport()->updatesEnabled());
        const QRect after = list()->visualRect(first);
        QVERIFY(after.height() > before.height());
        QVERIFY2(std::abs(after.top() - before.top()) <= 2,
                 qPrintable(u"%1 -> %2"_s.arg(before.top()).arg(after.top())));
    }

    // Each row is as tall as its card says, also after the list has become narrower (a scroll
    // bar appearing) at a size where that wraps the text anew.
    void rowsAreMeasuredAgainWhenTheListGetsNarrower()
    {
        Appearance::current().setTextPercent(130);
        QTRY_VERIFY(measured());
        const QRect wide = list()->visualRect(row(4)); // four lines of summary
        home->resize(home->width() - 250, home->height());
        QTRY_VERIFY(measured());
        const auto rowsFit = [this] {
            for (int number = 1; number < 8; ++number) {
                QStyleOptionViewItem option;
                option.initFrom(list());
                option.widget = list();
                option.font = list()->font();
                const int needed = list()->itemDelegateForIndex(row(number))->sizeHint(option, row(number)).height();
                if (list()->visualRect(row(number)).height() != needed)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(rowsFit());
        QVERIFY(list()->visualRect(row(4)).height() > wide.height()); // it wraps anew
        // Rows measured at the old width would overlap: the next row starts where this one ends.
        QTRY_COMPARE(list()->visualRect(row(5)).top(), list()->visualRect(row(4)).bottom() + 1);
    }

    // Every part of the frame takes the dark look, and going back leaves the light one exactly
    // as it was: not one pixel differs.
    void theDarkLookReachesTheFrameAndLeavesNothingBehind()
    {
        home->setFocus();
        const QImage light = home->grab().toImage();
        Appearance::current().setChoice(Appearance::Choice::Dark);
        const QImage dark = home->grab().toImage();
        const Palette &colours = Palette::dark();
        const QWidget *filter = brief()->findChild<QLineEdit *>(u"filterField"_s);
        const QPoint inFilter = filter->mapTo(home.get(), QPoint(filter->width() / 2, 4));
        const QRect firstCard = list()->visualRect(row(1)).translated(list()->viewport()->mapTo(home.get(), QPoint()));
        QCOMPARE(dark.pixelColor(home->width() - 60, 5), colours[Ink::Page]); // app bar
        QCOMPARE(dark.pixelColor(5, home->height() - 5), colours[Ink::Rail]); // rail
        QCOMPARE(dark.pixelColor(inFilter), colours[Ink::Card]); // style sheet
        QCOMPARE(dark.pixelColor(firstCard.left() + 5, firstCard.center().y()), colours[Ink::Card]); // painted card
        QVERIFY(dark != light);

        Appearance::current().setChoice(Appearance::Choice::Light);
        QCOMPARE(home->grab().toImage(), light);
    }

    void theLookReachesOpenDialogs()
    {
        auto *dialog = new HistoryDialog(backend->api, std::nullopt, home.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        Appearance::current().setChoice(Appearance::Choice::Dark);
        QCOMPARE(dialog->grab().toImage().pixelColor(3, 3), Palette::dark()[Ink::Dialog]);
        Appearance::current().setChoice(Appearance::Choice::Light);
        QCOMPARE(dialog->grab().toImage().pixelColor(3, 3), Palette::light()[Ink::Dialog]);
        dialog->close();
    }

    void theMinePageChoosesTheLookAndTheSize()
    {
        home->setSelectedIndex(HomeFrame::kSettingsIndex);
        auto *page = qobject_cast<SettingsPage *>(home->currentPage());
        QTRY_VERIFY(!page->isLoading() && page->settings().has_value());
        auto *look = page->findChild<SettingsChoice *>(u"lookChoice"_s);
        auto *larger = page->findChild<QPushButton *>(u"largerText"_s);
        auto *smaller = page->findChild<QPushButton *>(u"smallerText"_s);
        auto *shown = page->findChild<QLabel *>(u"textPercent"_s);
        QVERIFY(look && larger && smaller && shown);
        QCOMPARE(look->value(), u"浅色"_s);
        QCOMPARE(shown->text(), u"100%"_s);

        // The look from its menu, as the user picks it.
        const auto choose = [look](const QString &option) {
            look->click();
            QMenu *menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
            for (QAction *action : menu->actions()) {
                if (action->text() == option)
                    action->trigger();
            }
            menu->close();
        };
        choose(u"深色"_s);
        QCOMPARE(Appearance::current().choice(), Appearance::Choice::Dark);
        QCOMPARE(Appearance::current().look(), Palette::Look::Dark);
        QCOMPARE(look->value(), u"深色"_s);
        choose(u"跟随系统"_s);
        QCOMPARE(Appearance::current().choice(), Appearance::Choice::FollowSystem);
        QCOMPARE(Appearance::current().look(), Palette::Look::Light); // the system is light here

        larger->click();
        QCOMPARE(percent(), 110);
        QCOMPARE(shown->text(), u"110%"_s);
        for (int i = 0; i < 12; ++i)
            larger->click();
        QCOMPARE(percent(), 200);
        QVERIFY(!larger->isEnabled());
        smaller->click();
        QCOMPARE(shown->text(), u"190%"_s);
        QVERIFY(larger->isEnabled());
        // Changes made elsewhere (the keys) show here too.
        Appearance::current().resetText();
        QCOMPARE(shown->text(), u"100%"_s);
        QCOMPARE(shown->accessibleName(), u"正文字号 100%"_s);
    }

    // Read before the frame is built; written a moment after a change, and at the end.
    void theChoiceIsKeptOnThisComputer()
    {
        QTemporaryDir folder;
        const AppearancePrefs prefs(folder.path());
        prefs.save({u"dark"_s, 130});

        auto root = std::make_unique<QWidget>();
        new AppearanceSync(*root, folder.path());
        QCOMPARE(Appearance::current().look(), Palette::Look::Dark);
        QCOMPARE(percent(), 130);

        Appearance::current().setChoice(Appearance::Choice::Light);
        Appearance::current().enlargeText();
        QTRY_COMPARE(prefs.load(), (AppearancePrefs::Values{u"light"_s, 140}));

        Appearance::current().shrinkText();
        root.reset(); // ends before the moment has passed
        QCOMPARE(prefs.load(), (AppearancePrefs::Values{u"light"_s, 130}));

        // Unknown or missing: the default, following the system.
        prefs.save({u"sepia"_s, 100});
        root = std::make_unique<QWidget>();
        new AppearanceSync(*root, folder.path());
        QCOMPARE(Appearance::current().choice(), Appearance::Choice::FollowSystem);
    }
};

QTEST_MAIN(ReadingComfortTest)
#include "tst_reading_comfort.moc"
