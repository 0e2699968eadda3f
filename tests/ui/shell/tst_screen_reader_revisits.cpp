// A screen reader keeps the ids of what it has read and asks for them again later, while the
// frame rebuilds its pages (a tab switch) and the topics page replaces its cards (a delete, its
// retry). Every id it kept must be gone with its object or still answer about a live one.
#include "shell/home_frame.h"
#include "shell/nav_rail.h"
#include "shell/nav_rail_item.h"
#include "models/daily_brief.h"
#include "pages/topics/topic_card.h"
#include "pages/topics/topic_page.h"
#include "widgets/confirm_dialog.h"

#include "backend_on_test_server.h"

#include <QAccessible>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QJsonObject topic(const QString &id, const QString &name)
{
    return {{"id", id}, {"name", name}, {"keywords", QJsonArray{"词"}}, {"is_preset", false}, {"enabled", true}};
}

DailyBrief brief()
{
    QJsonArray items;
    for (int i = 0; i < 3; ++i)
        items.append(QJsonObject{{"id", u"b%1"_s.arg(i)}, {"title", u"条目 %1"_s.arg(i)}, {"summary", u"摘要"_s}});
    return DailyBrief::fromJson(
        QJsonObject{{"brief_date", "2026-12-16"}, {"sections", QJsonArray{QJsonObject{{"items", items}}}}});
}

QCoro::Task<void> nothing()
{
    co_return;
}

// What a screen reader asks of an object it reaches.
void read(QAccessibleInterface *node)
{
    (void)node->text(QAccessible::Name);
    (void)node->text(QAccessible::Description);
    (void)node->role();
    (void)node->state();
    (void)node->rect();
    if (QAccessibleInterface *parent = node->parent())
        (void)parent->indexOfChild(node);
    if (QAccessibleActionInterface *actions = node->actionInterface())
        (void)actions->actionNames();
}

} // namespace

class ScreenReaderRevisitsTest final : public QObject
{
    Q_OBJECT

private:
    QList<QAccessible::Id> kept;

    // Reads the tree below object as a screen reader walks it, keeping every id.
    void walk(QObject *object)
    {
        QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(object)};
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            kept.append(QAccessible::uniqueId(node));
            read(node);
            for (int i = 0; i < node->childCount(); ++i)
                if (QAccessibleInterface *child = node->child(i))
                    pending.append(child);
        }
    }
    // Asks again for every id kept, as the bridge does for the paths its client holds: each is
    // gone, or answers for a live object. The ids of the stale ones, else none.
    QStringList revisit()
    {
        QStringList stale;
        for (QAccessible::Id id : std::as_const(kept)) {
            QAccessibleInterface *node = QAccessible::accessibleInterface(id);
            if (!node)
                continue;
            if (!node->isValid()) {
                stale.append(u"#%1"_s.arg(id));
                continue;
            }
            read(node);
        }
        return stale;
    }
    static bool press(QObject *object)
    {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(object);
        if (!node || !node->actionInterface())
            return false;
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

private slots:
    void keptIdsAreGoneOrLiveWhilePagesAreRebuilt()
    {
        BackendOnTestServer backend;
        backend.server.on("GET", "/topics",
                          ScriptedResponse::ok(QJsonArray{topic("t1", "半导体"), topic("t2", "储能")}));
        backend.server.on("GET", "/topics/presets",
                          ScriptedResponse::ok(QJsonObject{{"presets", QJsonArray{}}, {"max_topics", 20}}));
        backend.server.on("DELETE", "/topics/t1", ScriptedResponse::error(500, 5000, u"服务繁忙"_s));
        backend.server.on("DELETE", "/topics/t1", ScriptedResponse::ok(QJsonValue()));
        HomeFrame home(
            backend.api, nothing, [](const QString &) {}, nothing);
        home.resize(1200, 800);
        home.setState(brief(), BriefLoadState::Ready, QString());
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        walk(&home); // the brief's rows among them

        const auto openTopics = [&] {
            QVERIFY(press(home.rail()->item(HomeFrame::kTopicsIndex)));
            QCOMPARE(revisit(), QStringList());
            auto *page = qobject_cast<TopicPage *>(home.currentPage());
            QVERIFY(page);
            QTRY_VERIFY(!page->isLoading());
            walk(&home);
        };
        // Pressed as a screen reader presses: the delete button, then the dialog's.
        const auto deleteFirst = [&] {
            auto *page = qobject_cast<TopicPage *>(home.currentPage());
            TopicCard *card = nullptr;
            for (TopicCard *found : page->findChildren<TopicCard *>())
                if (found->topicId() == u"t1"_s && found->isVisible())
                    card = found;
            QVERIFY(card);
            QSignalSpy redrawn(page, &TopicPage::redrawn);
            QVERIFY(press(card->deleteButton()));
            auto *confirm = page->findChild<ConfirmDialog *>();
            QVERIFY(confirm);
            walk(confirm);
            QVERIFY(press(confirm->findChild<QPushButton *>(u"confirmAccept"_s)));
            QTRY_VERIFY(page->busyKeys().isEmpty() && redrawn.size() >= 2);
            QCOMPARE(revisit(), QStringList());
            walk(&home);
        };

        // A failure inside a step ends the test here.
        const auto step = [](const auto &run) {
            run();
            return !QTest::currentTestFailed();
        };
        if (!step(openTopics) || !step(deleteFirst)) // refused: the card stays
            return;
        QVERIFY(press(home.rail()->item(HomeFrame::kBriefIndex)));
        QCOMPARE(revisit(), QStringList());
        if (!step(openTopics) || !step(deleteFirst)) // a page built anew; the retry builds the cards anew
            return;
        QTRY_COMPARE(home.findChildren<TopicCard *>().size(), 1); // the old ones deleted
        QCOMPARE(revisit(), QStringList());
        QCOMPARE(qobject_cast<TopicPage *>(home.currentPage())->topics().size(), 1);
    }
};

QTEST_MAIN(ScreenReaderRevisitsTest)
#include "tst_screen_reader_revisits.moc"
