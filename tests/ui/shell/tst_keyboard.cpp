// The keyboard in the home frame: the frame's shortcuts, the brief list's keys, input-method
// composition in the filter, and the shortcut list of the "我的" page. Everything runs on the
// real frame with its real pages, against a loopback server.

#include "shell/home_frame.h"

#include "backend_on_test_server.h"
#include "dialogs/article_detail/article_detail_dialog.h"
#include "dialogs/article_detail/selectable_text.h"
#include "dialogs/shortcuts/keyboard_shortcuts_dialog.h"
#include "dialogs/shortcuts/shortcut_texts.h"
#include "pages/brief/brief_item_role.h"
#include "pages/brief/brief_list_model.h"
#include "pages/brief/brief_page.h"
#include "pages/settings/settings_page.h"
#include "shell/app_bar.h"
#include "style/theme.h"
#include "widgets/dismiss_barrier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Start { Frame, List, Filter, FilledFilter };
enum class FocusAfter { Any, Filter, List, Same };

QJsonObject item(int i)
{
    // Summaries of one to five lines, so that cards differ in height as real ones do.
    QString summary;
    for (int line = 0; line <= i % 5; ++line)
        summary += u"第 %1 条的摘要，写满一整行的内容，说明这条消息的来龙去脉与影响范围。"_s.arg(i);
    return {{"id", u"k%1"_s.arg(i)},
            {"title", i % 7 == 3 ? u"芯片出口 %1"_s.arg(i) : u"条目 %1"_s.arg(i)},
            {"summary", summary},
            {"is_read", i == 2}};
}

DailyBrief longBrief(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(item(i));
    return DailyBrief::fromJson(QJsonObject{{"brief_date", "2026-12-16"},
                                            {"sections", QJsonArray{QJsonObject{{"items", items}}}},
                                            {"stats", QJsonObject{{"item_count", count}, {"verified_count", 3}}}});
}

// An input-method event: a pre-edit text still being composed, or a commit.
void compose(QWidget *field, const QString &preedit)
{
    QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1)});
    QApplication::sendEvent(field, &event);
}

void commit(QWidget *field, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

int accentPixelsAtLeftEdge(QListView *list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QImage image = list->viewport()->grab().toImage();
    int count = 0;
    for (int x = rect.left(); x < rect.left() + 16; ++x)
        for (int y = rect.center().y() - 5; y <= rect.center().y() + 5; ++y)
            if (image.pixelColor(x, y) == ink(Ink::FocusRing))
                ++count;
    return count;
}

} // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(FocusAfter)

class KeyboardTest final : public QObject
{
    Q_OBJECT

private:
    static constexpr int kItems = 60;

    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<HomeFrame> home;
    int refreshes = 0;
    QStringList markedRead;

    QCoro::Task<void> refresh()
    {
        ++refreshes;
        co_return;
    }

    BriefPage *brief() const { return home->briefPage(); }
    QLineEdit *field() const { return brief()->findChild<QLineEdit *>(u"filterField"_s); }
    QListView *list() const { return brief()->findChild<QListView *>(u"briefList"_s); }
    int current() const { return list()->currentIndex().row(); }
    int lastRow() const { return list()->model()->rowCount() - 1; }

    template<typename D>
    D *openDialog() const
    {
        for (D *dialog : home->findChildren<D *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    void start(Start where)
    {
        switch (where) {
        case Start::Frame:
            home->setFocus();
            break;
        case Start::List:
            QVERIFY(brief()->focusList());
            break;
        case Start::Filter:
            field()->setFocus();
            break;
        case Start::FilledFilter:
            field()->setText(u"芯片"_s);
            field()->setFocus();
            break;
        }
    }

private slots:
    void init()
    {
        refreshes = 0;
        markedRead.clear();
        backend = std::make_unique<BackendOnTestServer>();
        backend->server.on("GET", "/auth/me", ScriptedResponse::ok(QJsonObject{{"email", "me@example.com"}}));
        backend->server.on("GET", "/topics", ScriptedResponse::ok(QJsonArray{}));
        backend->server.on("GET", "/topics/presets", ScriptedResponse::ok(QJsonObject{}));
        home = std::make_unique<HomeFrame>(
            backend->api, [this] { return refresh(); }, [this](const QString &id) { markedRead.append(id); }, nullptr);
        home->setState(longBrief(kItems), BriefLoadState::Ready, QString());
        home->resize(1200, 800);
        home->show();
        QVERIFY(QTest::qWaitForWindowActive(home.get()));
    }

    void cleanup()
    {
        // The fullscreen state belongs to the window system: never leave it on for the next test.
        if (home && home->isFullscreen())
            home->toggleFullscreen();
        home.reset();
        backend.reset();
    }

    void shortcutHasItsEffect_data()
    {
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<Start>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("destinationAfter");
        QTest::addColumn<int>("refreshesAfter");
        QTest::addColumn<FocusAfter>("focusAfter");
        QTest::addColumn<QString>("filterAfter");
        QTest::addColumn<bool>("fullscreenAfter");

        const auto none = Qt::KeyboardModifiers();
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        // destination, fullscreen, from, key, modifiers -> destination, refreshes, focus, filter, fullscreen
        QTest::newRow("Ctrl+2 from the list: 订阅")
            << 0 << false << Start::List << int(Qt::Key_2) << ctrl << 1 << 0 << FocusAfter::Any << QString() << false;
        QTest::newRow("Ctrl+3 from the filter: 我的")
            << 0 << false << Start::Filter << int(Qt::Key_3) << ctrl << 2 << 0 << FocusAfter::Any << QString() << false;
        QTest::newRow("Ctrl+1 on 订阅: 日报")
            << 1 << false << Start::Frame << int(Qt::Key_1) << ctrl << 0 << 0 << FocusAfter::Any << QString() << false;
        QTest::newRow("F5 in the list refreshes")
            << 0 << false << Start::List << int(Qt::Key_F5) << none << 0 << 1 << FocusAfter::List << QString() << false;
        QTest::newRow("Ctrl+R in the filter refreshes") << 0 << false << Start::FilledFilter << int(Qt::Key_R) << ctrl
                                                        << 0 << 1 << FocusAfter::Filter << u"芯片"_s << false;
        QTest::newRow("F5 on 订阅 does nothing") << 1 << false << Start::Frame << int(Qt::Key_F5) << none << 1 << 0
                                                 << FocusAfter::Same << QString() << false;
        QTest::newRow("Ctrl+F from the list") << 0 << false << Start::List << int(Qt::Key_F) << ctrl << 0 << 0
                                              << FocusAfter::Filter << QString() << false;
        QTest::newRow("/ from the list goes to the filter, typing nothing")
            << 0 << false << Start::List << int(Qt::Key_Slash) << none << 0 << 0 << FocusAfter::Filter << QString()
            << false;
        QTest::newRow("/ in the filter is typed") << 0 << false << Start::Filter << int(Qt::Key_Slash) << none << 0 << 0
                                                  << FocusAfter::Filter << u"/"_s << false;
        QTest::newRow("Ctrl+F on 我的 does nothing")
            << 2 << false << Start::Frame << int(Qt::Key_F) << ctrl << 2 << 0 << FocusAfter::Same << QString() << false;
        QTest::newRow("Esc in a filled filter empties it")
            << 0 << false << Start::FilledFilter << int(Qt::Key_Escape) << none << 0 << 0 << FocusAfter::Filter
            << QString() << false;
        QTest::newRow("Esc in an empty filter goes to the list")
            << 0 << false << Start::Filter << int(Qt::Key_Escape) << none << 0 << 0 << FocusAfter::List << QString()
            << false;
        QTest::newRow("Esc in fullscreen leaves it") << 0 << true << Start::List << int(Qt::Key_Escape) << none << 0
                                                     << 0 << FocusAfter::List << QString() << false;
        QTest::newRow("Esc in fullscreen on 订阅 leaves it") << 1 << true << Start::Frame << int(Qt::Key_Escape) << none
                                                             << 1 << 0 << FocusAfter::Same << QString() << false;
        QTest::newRow("Esc in a filled filter in fullscreen empties the filter only")
            << 0 << true << Start::FilledFilter << int(Qt::Key_Escape) << none << 0 << 0 << FocusAfter::Filter
            << QString() << true;
    }

    void shortcutHasItsEffect()
    {
        QFETCH(int, destination);
        QFETCH(bool, fullscreen);
        QFETCH(Start, from);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, destinationAfter);
        QFETCH(int, refreshesAfter);
        QFETCH(FocusAfter, focusAfter);
        QFETCH(QString, filterAfter);
        QFETCH(bool, fullscreenAfter);

        home->setSelectedIndex(destination);
        if (fullscreen)
            home->toggleFullscreen();
        QCOMPARE(home->isFullscreen(), fullscreen);
        start(from);
        QWidget *before = QApplication::focusWidget();
        QVERIFY(before == home.get() || home->isAncestorOf(before));

        press(key, modifiers);

        QCOMPARE(home->selectedIndex(), destinationAfter);
        QCOMPARE(refreshes, refreshesAfter);
        QCOMPARE(home->isFullscreen(), fullscreenAfter);
        switch (focusAfter) {
        case FocusAfter::Any:
            break;
        case FocusAfter::Same:
            QCOMPARE(QApplication::focusWidget(), before);
            break;
        case FocusAfter::Filter:
            QCOMPARE(QApplication::focusWidget(), field());
            break;
        case FocusAfter::List:
            QCOMPARE(QApplication::focusWidget(), list());
            break;
        }
        if (home->briefPage()) {
            QCOMPARE(field()->text(), filterAfter);
            QCOMPARE(brief()->filterText(), filterAfter);
        }
    }

    void shortcutsWaitWhileADialogIsOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("windowActivatedBehind");

        for (bool behind : {false, true}) {
            const char *where = behind ? "frame activated behind the dialog" : "keyboard in the dialog";
            QTest::addRow("Ctrl+2, %s", where)
                << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::ControlModifier) << behind;
            QTest::addRow("F5, %s", where) << int(Qt::Key_F5) << Qt::KeyboardModifiers() << behind;
            QTest::addRow("Ctrl+F, %s", where)
                << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << behind;
            QTest::addRow("/, %s", where) << int(Qt::Key_Slash) << Qt::KeyboardModifiers() << behind;
        }
    }

    void shortcutsWaitWhileADialogIsOpen()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, windowActivatedBehind);

        start(Start::List);
        press(Qt::Key_Return);
        QPointer<ArticleDetailDialog> dialog = openDialog<ArticleDetailDialog>();
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        if (windowActivatedBehind) {
            // The frame's window comes back in front (a task switcher, say) before the dialog
            // reclaims the keyboard.
            QApplication::setActiveWindow(home.get());
            list()->setFocus();
            QCOMPARE(QApplication::focusWidget(), list());
        }

        press(key, modifiers);

        QCOMPARE(home->selectedIndex(), 0);
        QCOMPARE(refreshes, 0);
        QVERIFY(!field()->hasFocus());
        QVERIFY(dialog && dialog->isVisible());
    }

    void listKeysMoveTheCurrentCard_data()
    {
        QTest::addColumn<int>("from"); // -1: the last card, 0: none (the rows were just replaced)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to"); // -1: the last card
        QTest::addColumn<QString>("scroll"); // "top", "bottom" or "" (the card on screen)

        QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 2 << QString();
        QTest::newRow("Up") << 5 << int(Qt::Key_Up) << 4 << QString();
        QTest::newRow("Up to the first card shows the header") << 2 << int(Qt::Key_Up) << 1 << u"top"_s;
        QTest::newRow("Up on the first card stays there") << 1 << int(Qt::Key_Up) << 1 << u"top"_s;
        QTest::newRow("Down on the last card stays there") << -1 << int(Qt::Key_Down) << -1 << u"bottom"_s;
        QTest::newRow("Home") << 30 << int(Qt::Key_Home) << 1 << u"top"_s;
        QTest::newRow("End") << 1 << int(Qt::Key_End) << -1 << u"bottom"_s;
        QTest::newRow("PgUp near the top: the first card") << 2 << int(Qt::Key_PageUp) << 1 << u"top"_s;
        QTest::newRow("PgDn at the end: the last card") << -1 << int(Qt::Key_PageDown) << -1 << u"bottom"_s;
        QTest::newRow("End without a current card") << 0 << int(Qt::Key_End) << -1 << u"bottom"_s;
        QTest::newRow("Down without a current card: the first on screen") << 0 << int(Qt::Key_Down) << 1 << u"top"_s;
    }

    void listKeysMoveTheCurrentCard()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QFETCH(QString, scroll);

        start(Start::List);
        QListView *view = list();
        if (from == 0) {
            view->setCurrentIndex(QModelIndex());
        } else {
            const QModelIndex origin = view->model()->index(from < 0 ? lastRow() : from, 0);
            view->setCurrentIndex(origin);
            view->scrollTo(origin);
        }

        press(key);

        QCOMPARE(current(), to < 0 ? lastRow() : to);
        QScrollBar *bar = view->verticalScrollBar();
        if (scroll == u"top"_s)
            QCOMPARE(bar->value(), 0);
        else if (scroll == u"bottom"_s)
            QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
        QCOMPARE(QApplication::focusWidget(), view);
    }

    void pageKeysScrollAboutAViewport_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("PgDn") << int(Qt::Key_PageDown);
        QTest::newRow("PgUp") << int(Qt::Key_PageUp);
    }

    void pageKeysScrollAboutAViewport()
    {
        QFETCH(int, key);

        start(Start::List);
        QListView *view = list();
        QScrollBar *bar = view->verticalScrollBar();
        const int middle = kItems / 2;
        view->setCurrentIndex(view->model()->index(middle, 0));
        view->scrollTo(view->currentIndex(), QAbstractItemView::PositionAtCenter);
        const int before = bar->value();

        press(key);

        const int moved = key == Qt::Key_PageDown ? bar->value() - before : before - bar->value();
        const int page = view->viewport()->height();
        QVERIFY2(moved > page / 2 && moved < page * 3 / 2,
                 qPrintable(u"moved %1 of a page of %2"_s.arg(moved).arg(page)));
        QVERIFY(key == Qt::Key_PageDown ? current() > middle : current() < middle);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex()).center()));
    }

    void keyboardEntersTheListAtTheCardOnScreen()
    {
        QListView *view = list();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        const int scrolled = view->verticalScrollBar()->value();
        field()->setFocus();

        QTest::keyClick(field(), Qt::Key_Tab); // the cloud and clear buttons are hidden: history
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);

        QVERIFY(current() > 1);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex()).topLeft()));
        QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    }

    void enterAndSpaceOpenTheCardAsAClickDoes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("marked");

        QTest::newRow("Return, unread") << int(Qt::Key_Return) << 2 << QStringList{u"k1"_s};
        QTest::newRow("keypad Enter, unread") << int(Qt::Key_Enter) << 5 << QStringList{u"k4"_s};
        QTest::newRow("Space, unread") << int(Qt::Key_Space) << 1 << QStringList{u"k0"_s};
        QTest::newRow("Return, already read") << int(Qt::Key_Return) << 3 << QStringList{};
    }

    void enterAndSpaceOpenTheCardAsAClickDoes()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(QStringList, marked);

        start(Start::List);
        list()->setCurrentIndex(list()->model()->index(row, 0));
        press(key);

        QCOMPARE(markedRead, marked);
        QPointer<ArticleDetailDialog> dialog = openDialog<ArticleDetailDialog>();
        QVERIFY(dialog);
        const QString title = list()->currentIndex().data(BriefItemRole).value<const BriefItem *>()->displayTitle();
        auto *shownTitle = dialog->findChild<SelectableText *>(u"title"_s);
        QVERIFY(shownTitle);
        QCOMPARE(shownTitle->text(), title);

        // Esc closes it and the keyboard is back on the same card.
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(QApplication::focusWidget(), list());
        QCOMPARE(current(), row);
    }

    void theDetailDialogScrollsWithTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("scroll"); // "down", "end" or "top", from the middle

        QTest::newRow("Down") << int(Qt::Key_Down) << u"down"_s;
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << u"down"_s;
        QTest::newRow("End") << int(Qt::Key_End) << u"end"_s;
        QTest::newRow("Home") << int(Qt::Key_Home) << u"top"_s;
    }

    void theDetailDialogScrollsWithTheKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, scroll);

        QJsonArray points;
        for (int i = 0; i < 120; ++i)
            points.append(u"要点 %1：产能、价格与出口的变化"_s.arg(i));
        const BriefItem long_ = BriefItem::fromJson(
            QJsonObject{{"id", "long"}, {"title", "很长的条目"}, {"summary", "摘要"}, {"key_points_zh", points}});
        auto *dialog = new ArticleDetailDialog(long_, home.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        DismissBarrier::open(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QScrollBar *bar = dialog->findChild<QScrollArea *>(u"content"_s)->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();

        press(key); // the focus is on the close button

        if (scroll == u"down"_s)
            QVERIFY(bar->value() > before);
        else if (scroll == u"end"_s)
            QCOMPARE(bar->value(), bar->maximum());
        else
            QCOMPARE(bar->value(), 0);
        dialog->close();
    }

    void currentCardIsOutlinedOnlyWhileTheListHasTheKeyboard()
    {
        start(Start::List);
        QListView *view = list();
        view->setCurrentIndex(view->model()->index(2, 0));
        QVERIFY(accentPixelsAtLeftEdge(view, 2) > 0);
        QCOMPARE(accentPixelsAtLeftEdge(view, 3), 0);

        field()->setFocus();
        QCOMPARE(accentPixelsAtLeftEdge(view, 2), 0);
    }

    void composingInTheFilterChangesTheListOnlyOnCommit_data()
    {
        QTest::addColumn<QString>("typed"); // in the field, selected, before composing
        QTest::addColumn<int>("rowsAfter"); // list rows once "片" is committed

        // Items 3, 10, 17, ... are titled "芯片出口 N": nine of sixty; plus the lead row.
        QTest::newRow("empty field") << QString() << 10;
        QTest::newRow("over selected text") << u"芯片出口 3"_s << 10;
    }

    void composingInTheFilterChangesTheListOnlyOnCommit()
    {
        QFETCH(QString, typed);
        QFETCH(int, rowsAfter);

        field()->setText(typed);
        QVERIFY(brief()->focusFilter()); // selects what is there, as Ctrl+F does
        QCOMPARE(field()->selectedText(), typed);
        QAbstractItemModel *model = list()->model();
        const int rowsBefore = model->rowCount();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);

        for (const QString &preedit : {u"p"_s, u"pi"_s, u"pian"_s}) {
            compose(field(), preedit);
            QCoreApplication::processEvents();
            QCOMPARE(model->rowCount(), rowsBefore);
            QCOMPARE(brief()->filterText(), typed);
        }
        QCOMPARE(resets.count(), 0);

        commit(field(), u"片"_s);
        QCoreApplication::processEvents();
        QCOMPARE(field()->text(), u"片"_s);
        QCOMPARE(brief()->filterText(), u"片"_s);
        QCOMPARE(model->rowCount(), rowsAfter);
        QCOMPARE(resets.count(), 1);
    }

    void aCancelledCompositionLeavesTheFieldsTextAsTheFilter()
    {
        field()->setText(u"芯片"_s);
        QVERIFY(brief()->focusFilter());
        compose(field(), u"xin"_s); // replaces the selection while composing
        QCOMPARE(brief()->filterText(), u"芯片"_s);

        compose(field(), QString()); // the input method gives up: nothing committed
        QTRY_COMPARE(brief()->filterText(), QString());
        QCOMPARE(list()->model()->rowCount(), kItems + 1);
    }

    void theSettingsPageListsTheShortcutsBelowItsCards()
    {
        home->setSelectedIndex(HomeFrame::kSettingsIndex);
        auto *settings = qobject_cast<SettingsPage *>(home->currentPage());
        QVERIFY(settings);
        QTRY_VERIFY(!settings->isLoading());
        auto *row = settings->findChild<QAbstractButton *>(u"keyboardShortcutsRow"_s);
        auto *disclaimer = settings->findChild<QLabel *>(u"disclaimer"_s);
        QVERIFY(row && disclaimer);
        QTRY_VERIFY(row->isVisible());
        QVERIFY(row->mapTo(settings, QPoint()).y() > disclaimer->mapTo(settings, QPoint()).y());

        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        QPointer<KeyboardShortcutsDialog> dialog = openDialog<KeyboardShortcutsDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"键盘快捷键"_s);
        QStringList keys;
        for (QLabel *label : dialog->findChildren<QLabel *>(u"shortcutKeys"_s))
            keys.append(label->text());
        QCOMPARE(keys.size(), ShortcutTexts::entries.size());
        for (const QString &expected : {u"Ctrl+1 / 2 / 3"_s, u"F5 / Ctrl+R"_s, u"Ctrl+F 或 /"_s, u"F11 / Alt+Enter"_s})
            QVERIFY2(keys.contains(expected), qPrintable(expected));

        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(QApplication::focusWidget(), row);
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
