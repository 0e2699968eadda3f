#include "dialogs/article_detail/article_detail_dialog.h"
#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/history/history_day_card.h"
#include "dialogs/history/history_dialog.h"
#include "pages/brief/brief_page.h"
#include "pages/brief/brief_item_role.h"
#include "pages/brief/brief_list_model.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"
#include "widgets/pull_to_refresh.h"

#include "backend_on_test_server.h"
#include "coro_test.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <qcoro/qcorosignal.h>

Q_DECLARE_METATYPE(std::optional<DailyBrief>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(BriefLoadState)

namespace {

QJsonObject item(const QString &id, const QString &title, const QString &summary, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("id"), id);
    extra.insert(QStringLiteral("title"), title);
    extra.insert(QStringLiteral("summary"), summary);
    return extra;
}

QJsonObject briefJson(const QString &date, const QList<QJsonObject> &items)
{
    QJsonArray array;
    for (const QJsonObject &entry : items)
        array.append(entry);
    return QJsonObject{{"brief_date", date},
                       {"sections", QJsonArray{QJsonObject{{"items", array}}}},
                       {"stats", QJsonObject{{"item_count", qint64(items.size()) + 7}, {"verified_count", 2}}}};
}

DailyBrief brief(const QString &date, const QList<QJsonObject> &items)
{
    return DailyBrief::fromJson(briefJson(date, items));
}

// Today's brief of the filter tests.
DailyBrief todayBrief()
{
    return brief(QStringLiteral("2026-12-16"),
                 {item("a1", "OpenAI 发布新模型", "推理能力提升", {{"topics", QJsonArray{"人工智能"}}}),
                  item("a2", "芯片出口", "管制收紧，AI 芯片需求上升",
                       {{"key_points_zh", QJsonArray{"锂电"}}, {"is_read", true}}),
                  item("a3", "Battery plant", "Solid-state cells",
                       {{"sources",
                         QJsonArray{QJsonObject{{"domain", "energy.example"}, {"url", "https://energy.example/1"}}}}}),
                  item("", "无编号条目", "没有 id 的条目")});
}

QList<QJsonObject> manyItems(int count)
{
    QList<QJsonObject> items;
    for (int i = 0; i < count; ++i)
        items.append(
            item(QStringLiteral("m%1").arg(i), QStringLiteral("条目 %1").arg(i), QStringLiteral("摘要 %1").arg(i)));
    return items;
}

// Types like a user: ASCII through key presses, other characters as committed input-method
// text (how Chinese arrives in a field).
void typeInto(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, char(c.unicode()));
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(field, &event);
        }
    }
}

void wheelUp(QWidget *viewport)
{
    const QPointF pos(viewport->width() / 2.0, 40);
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void mouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void dragDown(QWidget *viewport, int distance)
{
    const QPoint start(viewport->width() / 2, 30);
    mouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int y = 10; y <= distance; y += 10)
        mouse(viewport, QEvent::MouseMove, start + QPoint(0, y), Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, start + QPoint(0, distance), Qt::NoButton);
}

// A page whose history and cloud-search dialogs answer from the test.
class ScriptedBriefPage final : public BriefPage
{
public:
    using BriefPage::BriefPage;

    std::optional<QString> historyChoice;
    QList<std::optional<QString>> historyAskedWith;
    QStringList cloudQueries;

protected:
    QCoro::Task<std::optional<QString>> chooseHistoryDay(std::optional<QString> viewedDate) override
    {
        historyAskedWith.append(viewedDate);
        co_return historyChoice;
    }
    QCoro::Task<void> showCloudSearch(QString query) override
    {
        cloudQueries.append(query);
        co_return;
    }
};

} // namespace

class BriefPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<ScriptedBriefPage> page;
    int refreshes = 0;
    // While set, a reload of today asked for by the page lasts until reloadEnded is emitted.
    bool holdReloads = false;
    QStringList markedRead;
    // Past days the server knows, by date; a request for a date in heldDates waits at the
    // server until answerHeldDay.
    QHash<QString, ScriptedResponse> pastDays;
    QSet<QString> heldDates;
    ScriptedResponse historyAnswer;

    template<typename W>
    W *find(const QString &name) const
    {
        W *widget = page->findChild<W *>(name);
        if (!widget)
            qFatal("no %s", qPrintable(name));
        return widget;
    }
    // A view made only when first needed is not shown while it does not exist.
    bool shows(const QString &name) const
    {
        const auto *widget = page->findChild<QWidget *>(name);
        return widget && widget->isVisible();
    }
    QLineEdit *field() const { return find<QLineEdit>(QStringLiteral("filterField")); }
    QListView *list() const { return find<QListView>(QStringLiteral("briefList")); }
    BriefListModel *model() const { return qobject_cast<BriefListModel *>(list()->model()); }
    QAction *action(const QString &name) const { return find<QAction>(name); }

    QStringList shownIds() const
    {
        QStringList ids;
        for (int row = 1; row < model()->rowCount(); ++row)
            ids.append(model()->index(row).data(BriefItemRole).value<const BriefItem *>()->id());
        return ids;
    }
    QString leadText() const
    {
        return model()->index(BriefListModel::kLeadRow).data(Qt::AccessibleTextRole).toString();
    }
    QWidget *leadWidget() const { return list()->indexWidget(model()->index(BriefListModel::kLeadRow)); }
    PullToRefresh *pull() const { return list()->findChild<PullToRefresh *>(); }
    ProgressRing *pullIndicator() const { return pull()->indicator(); }

    ArticleDetailDialog *openDialog() const { return page->findChild<ArticleDetailDialog *>(); }
    void clickRow(int row)
    {
        list()->scrollTo(model()->index(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(model()->index(row)).center());
    }

    int briefRequests(const QString &date) const
    {
        int count = 0;
        for (const RecordedRequest &request : backend->server.requests())
            if (QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue("date") == date)
                ++count;
        return count;
    }

    // Answers the held request for `date` as the server knows the day; false when there is
    // none (its connection has gone).
    bool answerHeldDay(const QString &date) { return backend->server.answerHeld(0, pastDays.value(date)); }

    void showPage(const std::optional<DailyBrief> &today, BriefLoadState state = BriefLoadState::Ready,
                  const QString &error = QString())
    {
        page->setToday(today, state, error);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    QCoro::Task<void> reloadToday()
    {
        ++refreshes;
        if (holdReloads)
            co_await qCoro(this, &BriefPageTest::reloadEnded);
    }

signals:
    void reloadEnded();

private slots:
    void init()
    {
        refreshes = 0;
        holdReloads = false;
        markedRead.clear();
        pastDays.clear();
        heldDates.clear();
        backend = std::make_unique<BackendOnTestServer>();
        historyAnswer = ScriptedResponse::ok(QJsonObject{});
        backend->server.setHandler([this](const RecordedRequest &request) {
            const QUrl url(QString::fromUtf8(request.target));
            if (url.path().endsWith(QLatin1String("/daily-brief/history")))
                return historyAnswer;
            if (url.path().endsWith(QLatin1String("/search")))
                return ScriptedResponse::ok(QJsonObject{{"hits", QJsonArray{}}});
            const QString date = QUrlQuery(url.query()).queryItemValue(QStringLiteral("date"));
            if (heldDates.contains(date))
                return ScriptedResponse::with(ScriptedResponse::Action::Hold);
            return pastDays.value(date, ScriptedResponse::error(404, 404, QStringLiteral("没有这天")));
        });
        page = std::make_unique<ScriptedBriefPage>(
            backend->api, [this] { return reloadToday(); }, [this](const QString &id) { markedRead.append(id); });
        page->resize(900, 700);
    }

    void cleanup()
    {
        page.reset();
        backend.reset();
    }

    void listRowsHandTheirItemsToTheCards()
    {
        const DailyBrief today = todayBrief();
        BriefListModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QVERIFY(model.setContent(today.items(), {2, 0}));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0).data(BriefItemRole), QVariant());
        QCOMPARE(model.index(1).data(BriefItemRole).value<const BriefItem *>(), &today.items().at(2));
        QCOMPARE(model.index(2).data(BriefItemRole).value<const BriefItem *>(), &today.items().at(0));
        QVERIFY(model.index(1).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Battery plant")));

        // The same list (shared) and positions again: no reset, so the view keeps its place.
        QVERIFY(!model.setContent(today.items(), {2, 0}));
        QCOMPARE(resets.size(), 1);
    }

    void typingFiltersTheBrief_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("trimmed, any letter case") << "  aI  " << QStringList{"a1", "a2"};
        QTest::newRow("spaces only pass everything") << "   " << QStringList{"a1", "a2", "a3", ""};
        QTest::newRow("one piece across two fields") << "出口 管制" << QStringList{"a2"};
        QTest::newRow("topics and domains are searched") << "ENERGY.example" << QStringList{"a3"};
        QTest::newRow("Chinese key points are not") << "锂电" << QStringList{};
    }

    void typingFiltersTheBrief()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        showPage(todayBrief());
        typeInto(field(), typed);

        QCOMPARE(page->filterText(), typed);
        QCOMPARE(shownIds(), ids);
        QVERIFY(shows("searchStats"));
        QCOMPARE(find<QLabel>("searchStatsCount")->text(), QStringLiteral("搜索到 %1 条").arg(ids.size()));
        QCOMPARE(find<QLabel>("searchStatsScope")->text(), QStringLiteral("设备端 · 今日日报"));
        QVERIFY(action("cloudSearchAction")->isVisible());
        QVERIFY(action("clearFilterAction")->isVisible());
        if (ids.isEmpty()) {
            // The no-match line is the only row; no brief header.
            QCOMPARE(model()->rowCount(), 1);
            QCOMPARE(leadText(), QStringLiteral("今日日报里没有匹配的内容"));
            QCOMPARE(leadWidget()->objectName(), QStringLiteral("noMatchLine"));
        } else {
            // The header still counts the whole brief.
            QCOMPARE(leadText(), QStringLiteral("2026-12-16 · 11 条 · 已核实 2"));
        }
    }

    void clearingTheFilterShowsTheWholeBrief()
    {
        showPage(todayBrief());
        QVERIFY(!shows("searchStats"));
        QVERIFY(!action("clearFilterAction")->isVisible());
        typeInto(field(), QStringLiteral("量子"));
        QCOMPARE(shownIds(), QStringList());

        action("clearFilterAction")->trigger();
        QCOMPARE(field()->text(), QString());
        QCOMPARE(shownIds(), (QStringList{"a1", "a2", "a3", ""}));
        QVERIFY(!shows("searchStats"));
        QVERIFY(!action("cloudSearchAction")->isVisible());
        QCOMPARE(leadText(), QStringLiteral("2026-12-16 · 11 条 · 已核实 2"));
    }

    void todaysStateDecidesThePlaceholder_data()
    {
        QTest::addColumn<std::optional<DailyBrief>>("today");
        QTest::addColumn<BriefLoadState>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<QString>("message");
        const std::optional<DailyBrief> none;
        const std::optional<DailyBrief> some = todayBrief();
        const std::optional<DailyBrief> empty = brief(QStringLiteral("2026-12-16"), {});
        QTest::newRow("loading, nothing yet") << none << BriefLoadState::Loading << "loadingIndicator" << false << "";
        QTest::newRow("failed, nothing on screen")
            << none << BriefLoadState::Failed << "errorView" << false << "网络不可用";
        QTest::newRow("failed reload keeps the brief") << some << BriefLoadState::Failed << "briefList" << true << "";
        QTest::newRow("reloading keeps the brief") << some << BriefLoadState::Loading << "briefList" << true << "";
        QTest::newRow("empty brief") << empty << BriefLoadState::Ready << "emptyView" << true
                                     << "2026-12-16 的内容还在路上。点右上角刷新看看，或者晚点再来。";
        QTest::newRow("idle after an account change")
            << none << BriefLoadState::Idle << "emptyView" << true << "内容还在路上。点右上角刷新看看，或者晚点再来。";
    }

    void todaysStateDecidesThePlaceholder()
    {
        QFETCH(std::optional<DailyBrief>, today);
        QFETCH(BriefLoadState, state);
        QFETCH(QString, shown);
        QFETCH(bool, toolbar);
        QFETCH(QString, message);
        showPage(today, state, QStringLiteral("网络不可用"));

        QVERIFY(shows(shown));
        QCOMPARE(field()->isVisible(), toolbar);
        for (const char *other : {"loadingIndicator", "errorView", "emptyView", "briefList"})
            if (other != shown)
                QVERIFY2(!shows(other), qPrintable(other));

        if (auto *placeholder = qobject_cast<PlaceholderView *>(find<QWidget>(shown))) {
            QCOMPARE(placeholder->message(), message);
            // The placeholder's one button reloads today's brief.
            QTest::mouseClick(placeholder->findChild<QPushButton *>(), Qt::LeftButton);
            QCOMPARE(refreshes, 1);
        }
    }

    void aPastDayIsShownUntilBackToToday()
    {
        pastDays.insert("2026-12-01",
                        ScriptedResponse::ok(briefJson("2026-12-01", {item("p1", "旧闻", "过去的一天")})));
        showPage(todayBrief());
        typeInto(field(), QStringLiteral("旧"));

        await(page->loadDate(QStringLiteral("2026-12-01")));
        QCOMPARE(page->viewedDate(), QStringLiteral("2026-12-01"));
        QVERIFY(shows("dateBanner"));
        QCOMPARE(find<QLabel>("dateBannerText")->text(), QStringLiteral("正在查看 2026-12-01 的日报"));
        QCOMPARE(shownIds(), QStringList{"p1"});
        QCOMPARE(find<QLabel>("searchStatsScope")->text(), QStringLiteral("设备端 · 2026-12-01 日报"));

        // Redraws by the root (a reloaded today) leave the past day and the filter alone.
        page->setToday(brief("2026-12-16", {item("t9", "旧事重提", "")}), BriefLoadState::Ready, QString());
        QCOMPARE(page->viewedDate(), QStringLiteral("2026-12-01"));
        QCOMPARE(shownIds(), QStringList{"p1"});

        QTest::mouseClick(find<QPushButton>("bannerBackToToday"), Qt::LeftButton);
        QCOMPARE(page->viewedDate(), std::nullopt);
        QVERIFY(!shows("dateBanner"));
        QCOMPARE(field()->text(), QStringLiteral("旧"));
        QCOMPARE(shownIds(), QStringList{"t9"});
        QCOMPARE(find<QLabel>("searchStatsScope")->text(), QStringLiteral("设备端 · 今日日报"));
    }

    void aPastDayThatFailsOffersRetryAndToday()
    {
        pastDays.insert("2026-12-02", ScriptedResponse::error(500, 5001, QStringLiteral("服务器开小差")));
        showPage(todayBrief());
        await(page->loadDate(QStringLiteral("2026-12-02")));

        QVERIFY(shows("pastDayErrorView"));
        QVERIFY(shows("dateBanner"));
        auto *failure = find<PlaceholderView>("pastDayErrorView");
        QCOMPARE(failure->heading(), QStringLiteral("这天的日报没加载出来"));
        QCOMPARE(failure->message(), QStringLiteral("ApiException(500/5001): 服务器开小差"));

        pastDays.insert("2026-12-02", ScriptedResponse::ok(briefJson("2026-12-02", {item("p2", "第二次", "")})));
        QTest::mouseClick(find<QPushButton>("pastDayRetry"), Qt::LeftButton);
        QTRY_COMPARE(shownIds(), QStringList{"p2"});
        QCOMPARE(briefRequests("2026-12-02"), 2);

        pastDays.insert("2026-12-02", ScriptedResponse::raw(200, "not json"));
        await(page->refreshCurrent());
        QVERIFY(shows("pastDayErrorView"));
        QTest::mouseClick(find<QPushButton>("pastDayErrorBackToToday"), Qt::LeftButton);
        QCOMPARE(page->viewedDate(), std::nullopt);
        QCOMPARE(shownIds(), (QStringList{"a1", "a2", "a3", ""}));
    }

    void aPastDayWithoutItemsLeadsBackToToday()
    {
        pastDays.insert("2026-11-30", ScriptedResponse::ok(briefJson("2026-11-30", {})));
        showPage(todayBrief());
        await(page->loadDate(QStringLiteral("2026-11-30")));

        QVERIFY(shows("pastDayEmptyView"));
        QCOMPARE(find<PlaceholderView>("pastDayEmptyView")->heading(), QStringLiteral("2026-11-30 没有日报内容"));
        QTest::mouseClick(find<QPushButton>("pastDayEmptyBackToToday"), Qt::LeftButton);
        QVERIFY(shows("briefList"));
    }

    void aReplyForADayNoLongerViewedIsDropped_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("back to today first") << "";
        QTest::newRow("another day chosen first") << "2026-12-05";
    }

    void aReplyForADayNoLongerViewedIsDropped()
    {
        QFETCH(QString, next);
        pastDays.insert("2026-12-04", ScriptedResponse::ok(briefJson("2026-12-04", {item("old", "迟到", "")})));
        pastDays.insert("2026-12-05", ScriptedResponse::ok(briefJson("2026-12-05", {item("new", "及时", "")})));
        heldDates.insert("2026-12-04");
        showPage(todayBrief());

        QCoro::Task<void> slow = page->loadDate(QStringLiteral("2026-12-04"));
        QTRY_COMPARE(backend->server.heldCount(), 1);
        if (next.isEmpty())
            page->backToToday();
        else
            await(page->loadDate(next));
        QVERIFY(answerHeldDay("2026-12-04"));
        await(std::move(slow));

        QCOMPARE(briefRequests("2026-12-04"), 1);
        if (next.isEmpty()) {
            QCOMPARE(page->viewedDate(), std::nullopt);
            QCOMPARE(shownIds(), (QStringList{"a1", "a2", "a3", ""}));
        } else {
            QCOMPARE(page->viewedDate(), next);
            QCOMPARE(shownIds(), QStringList{"new"});
        }
    }

    void waitsEndWhenThePageGoesAway()
    {
        pastDays.insert("2026-12-04", ScriptedResponse::ok(briefJson("2026-12-04", {item("old", "迟到", "")})));
        heldDates.insert("2026-12-04");
        holdReloads = true;
        showPage(todayBrief());

        QCoro::Task<void> reload = page->refreshCurrent(); // the root's load outlives the page
        QCoro::Task<void> detail = page->openDetail(todayBrief().items().at(0));
        QCoro::Task<void> pastDay = page->loadDate(QStringLiteral("2026-12-04"));
        QTRY_COMPARE(backend->server.heldCount(), 1);
        page.reset();
        emit reloadEnded();
        // The day's answer comes after the page has gone.
        QVERIFY(answerHeldDay("2026-12-04"));

        // Each wait ends (none hangs on a page or dialog that is gone) and touches nothing.
        await(std::move(reload));
        await(std::move(detail));
        await(std::move(pastDay));
        QCOMPARE(briefRequests("2026-12-04"), 1);
    }

    void openingAnItemMarksItReadWhenUnread_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("unread, twice") << 1 << QStringList{"a1", "a1"};
        QTest::newRow("already read") << 2 << QStringList{};
        QTest::newRow("without id") << 4 << QStringList{};
    }

    void openingAnItemMarksItReadWhenUnread()
    {
        QFETCH(int, row);
        QFETCH(QStringList, marked);
        showPage(todayBrief());
        for (int opening = 0; opening < 2; ++opening) {
            clickRow(row);
            ArticleDetailDialog *dialog = openDialog();
            QVERIFY(dialog);
            QVERIFY(dialog->isVisible());
            dialog->reject();
            QTRY_VERIFY(!openDialog());
        }
        QCOMPARE(markedRead, marked);
    }

    void pullingTodayDownReloadsIt_data()
    {
        QTest::addColumn<bool>("wheel");
        QTest::newRow("wheel") << true;
        QTest::newRow("mouse drag") << false;
    }

    void pullingTodayDownReloadsIt()
    {
        QFETCH(bool, wheel);
        holdReloads = true;
        const DailyBrief today = todayBrief();
        showPage(today);
        QWidget *viewport = list()->viewport();

        if (wheel) {
            wheelUp(viewport);
            QCOMPARE(refreshes, 0); // one notch is not yet enough
            wheelUp(viewport);
        } else {
            dragDown(viewport, 60);
            QCOMPARE(refreshes, 0); // a short pull springs back
            QVERIFY(!pullIndicator()->isVisible());
            dragDown(viewport, 200);
        }
        QCOMPARE(refreshes, 1);
        QVERIFY(pullIndicator()->isVisible());
        QVERIFY(!openDialog()); // the drag's release is no click on a card

        // The indicator stays for as long as the root's load runs.
        page->setToday(today, BriefLoadState::Loading, QString());
        page->setToday(brief("2026-12-16", manyItems(3)), BriefLoadState::Ready, QString());
        QCOMPARE(shownIds(), (QStringList{"m0", "m1", "m2"}));
        QCoreApplication::processEvents();
        QVERIFY(pullIndicator()->isVisible());
        emit reloadEnded();
        QTRY_VERIFY(!pullIndicator()->isVisible());
        QVERIFY(!pull()->isRefreshing());
    }

    void pullingAPastDayDownReloadsThatDay()
    {
        pastDays.insert("2026-12-03", ScriptedResponse::ok(briefJson("2026-12-03", {item("p3", "那天", "")})));
        showPage(todayBrief());
        await(page->loadDate(QStringLiteral("2026-12-03")));

        wheelUp(list()->viewport());
        wheelUp(list()->viewport());
        QCOMPARE(refreshes, 0);
        QTRY_COMPARE(briefRequests("2026-12-03"), 2);
        QTRY_VERIFY(shows("briefList"));
        QVERIFY(!pull()->isRefreshing());
        QVERIFY(!pullIndicator()->isVisible());
    }

    void aReloadKeepsTheReadersPlace()
    {
        // Long enough that the list measures its rows in several batches.
        showPage(brief("2026-12-16", manyItems(1000)));
        QScrollBar *bar = list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 50000);
        bar->setValue(50000);

        page->setToday(brief("2026-12-16", manyItems(1000)), BriefLoadState::Ready, QString());
        QTRY_COMPARE(bar->value(), 50000);
        // A past day starts at its top.
        pastDays.insert("2026-12-01", ScriptedResponse::ok(briefJson("2026-12-01", manyItems(1000))));
        await(page->loadDate(QStringLiteral("2026-12-01")));
        QCOMPARE(bar->value(), 0);
    }

    void historyChoiceDecidesTheDay_data()
    {
        QTest::addColumn<std::optional<QString>>("choice");
        QTest::addColumn<std::optional<QString>>("viewed");
        QTest::newRow("a day") << std::optional<QString>("2026-12-01") << std::optional<QString>("2026-12-01");
        QTest::newRow("the day already viewed, again")
            << std::optional<QString>("2026-12-07") << std::optional<QString>("2026-12-07");
        QTest::newRow("today") << std::optional<QString>("") << std::optional<QString>();
        QTest::newRow("closed without a choice") << std::optional<QString>() << std::optional<QString>("2026-12-07");
    }

    void historyChoiceDecidesTheDay()
    {
        QFETCH(std::optional<QString>, choice);
        QFETCH(std::optional<QString>, viewed);
        pastDays.insert("2026-12-01", ScriptedResponse::ok(briefJson("2026-12-01", {item("p1", "一", "")})));
        pastDays.insert("2026-12-07", ScriptedResponse::ok(briefJson("2026-12-07", {item("p7", "七", "")})));
        showPage(todayBrief());
        await(page->loadDate(QStringLiteral("2026-12-07")));

        page->historyChoice = choice;
        await(page->openHistory());
        QCOMPARE(page->historyAskedWith, (QList<std::optional<QString>>{QStringLiteral("2026-12-07")}));
        QCOMPARE(page->viewedDate(), viewed);
        QCOMPARE(briefRequests("2026-12-07"), choice == QStringLiteral("2026-12-07") ? 2 : 1);
    }

    void cloudSearchTakesTheTrimmedFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("words") << "  AI 芯片 " << QStringList{"AI 芯片"};
        QTest::newRow("spaces only") << "   " << QStringList{};
    }

    void cloudSearchTakesTheTrimmedFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, queries);
        showPage(todayBrief());
        typeInto(field(), typed);
        action("cloudSearchAction")->trigger();
        QCOMPARE(page->cloudQueries, queries);
    }

    void theHistoryButtonOpensTheHistoryAndTheChosenDayLoads()
    {
        historyAnswer = ScriptedResponse::ok(
            QJsonObject{{"days", QJsonArray{QJsonObject{{"date", "2026-12-01"}, {"item_count", 1}},
                                            QJsonObject{{"date", "2026-12-02"}, {"item_count", 0}}}}});
        pastDays.insert("2026-12-01", ScriptedResponse::ok(briefJson("2026-12-01", {item("p1", "一", "")})));
        BriefPage plain(backend->api, nullptr, [](const QString &) {});
        plain.setToday(todayBrief(), BriefLoadState::Ready, QString());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));

        QTest::mouseClick(plain.findChild<QPushButton *>(QStringLiteral("historyButton")), Qt::LeftButton);
        auto *dialog = plain.findChild<HistoryDialog *>();
        QVERIFY(dialog);
        QSignalSpy redrawn(dialog, &HistoryDialog::redrawn);
        QVERIFY(redrawn.wait());
        QTest::mouseClick(dialog->findChildren<HistoryDayCard *>().at(0), Qt::LeftButton);

        QCOMPARE(plain.viewedDate(), std::optional<QString>(QStringLiteral("2026-12-01")));
        QTRY_COMPARE(briefRequests("2026-12-01"), 1);
    }

    void closingTheHistoryGivesTheFocusBackToItsButton()
    {
        BriefPage plain(backend->api, nullptr, [](const QString &) {});
        plain.setToday(todayBrief(), BriefLoadState::Ready, QString());
        plain.show();
        plain.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        auto *button = plain.findChild<QPushButton *>(QStringLiteral("historyButton"));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        auto *dialog = plain.findChild<HistoryDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isActiveWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QCOMPARE(plain.viewedDate(), std::nullopt);
    }

    void theCloudButtonSearchesTheArchiveForTheTrimmedFilter()
    {
        BriefPage plain(backend->api, nullptr, [](const QString &) {});
        plain.setToday(todayBrief(), BriefLoadState::Ready, QString());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        plain.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        auto *filter = plain.findChild<QLineEdit *>(QStringLiteral("filterField"));
        filter->setFocus();
        typeInto(filter, QStringLiteral(" 固态 电池 "));
        // Enter searches nothing by surprise; the cloud button is the next stop of Tab.
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(!plain.findChild<CloudSearchDialog *>());
        QTest::keyClick(filter, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("云端搜索全部历史"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

        auto *dialog = plain.findChild<CloudSearchDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("云端搜索 · 固态 电池"));
        QSignalSpy redrawn(dialog, &CloudSearchDialog::redrawn);
        QVERIFY(redrawn.wait());
        QCOMPARE(backend->server.requests().constLast().target,
                 QByteArray("/api/v1/search?q=%E5%9B%BA%E6%80%81+%E7%94%B5%E6%B1%A0&limit=20&offset=0"));
    }
};

QTEST_MAIN(BriefPageTest)
#include "tst_brief_page.moc"
