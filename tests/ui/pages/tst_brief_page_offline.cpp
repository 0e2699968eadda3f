#include "api/api_client.h"
#include "api/backend_api.h"
#include "api/brief_store.h"
#include "pages/brief/brief_item_role.h"
#include "pages/brief/brief_list_model.h"
#include "pages/brief/brief_page.h"
#include "pages/brief/stored_copy_notice.h"

#include "coro_test.h"
#include "test_http_server.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<DailyBrief>)
Q_DECLARE_METATYPE(std::optional<StoredCopy>)
Q_DECLARE_METATYPE(BriefLoadState)

namespace {

QJsonObject briefJson(const QString &date, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"id", u"m%1"_s.arg(i)}, {"title", u"条目 %1"_s.arg(i)}});
    return QJsonObject{{"brief_date", date}, {"sections", QJsonArray{QJsonObject{{"items", items}}}}};
}

DailyBrief brief(const QString &date, int count = 3)
{
    return DailyBrief::fromJson(briefJson(date, count));
}

QDateTime todayAt(int hour, int minute, int daysBack = 0)
{
    return QDateTime(QDate::currentDate().addDays(-daysBack), QTime(hour, minute));
}

} // namespace

// The brief page showing the local store's copy: how it says so, its banner when the backend
// cannot be reached, the backend's brief taking its place, past days read from the store.
class BriefPageOfflineTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<BackendApi> api;
    std::unique_ptr<BriefPage> page;
    int refreshes = 0;

    template<typename W>
    W *find(const QString &name) const
    {
        W *widget = page->findChild<W *>(name);
        if (!widget)
            qFatal("no %s", qPrintable(name));
        return widget;
    }
    bool shows(const QString &name) const
    {
        const auto *widget = page->findChild<QWidget *>(name);
        return widget && widget->isVisible();
    }
    QString notice() const
    {
        return shows(u"storedCopyNotice"_s) ? find<QLabel>(u"storedCopyText"_s)->text() : QString();
    }
    QListView *list() const { return find<QListView>(u"briefList"_s); }
    QString currentId() const
    {
        const auto *item = list()->currentIndex().data(BriefItemRole).value<const BriefItem *>();
        return item ? item->id() : QString();
    }
    void showPage(const std::optional<DailyBrief> &today, BriefLoadState state, const QString &error,
                  const std::optional<StoredCopy> &stored)
    {
        page->setToday(today, state, error, stored);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

private slots:
    void init()
    {
        refreshes = 0;
        home = std::make_unique<QTemporaryDir>();
        server = std::make_unique<TestHttpServer>();
        client = std::make_unique<ApiClient>(server->baseUrl(), 1s);
        api = std::make_unique<BackendApi>(*client, DeviceAccountSettings{}, home->path());
        page = std::make_unique<BriefPage>(
            *api,
            [this]() -> QCoro::Task<void> {
                ++refreshes;
                co_return;
            },
            [](const QString &) {});
        page->resize(900, 700);
    }

    void cleanup()
    {
        page.reset();
        api.reset();
        client.reset();
        server.reset();
        home.reset();
    }

    void theCopySaysWhatItIsAndAFailureOffersRetry_data()
    {
        QTest::addColumn<std::optional<DailyBrief>>("today");
        QTest::addColumn<BriefLoadState>("state");
        QTest::addColumn<std::optional<StoredCopy>>("stored");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("errorView");
        const std::optional<DailyBrief> today = brief(u"2026-12-16"_s);
        const std::optional<DailyBrief> older = brief(u"2026-12-15"_s);
        const std::optional<StoredCopy> fetchedToday = StoredCopy{todayAt(8, 12), true};
        const StoredCopy fetchedBefore{todayAt(8, 12, 1), false};
        const QString dayBefore = QDate::currentDate().addDays(-1).toString(u"MM-dd"_s);
        QTest::newRow("today's copy while the backend is asked")
            << today << BriefLoadState::Loading << fetchedToday << u"离线副本 · 08:12 更新"_s << false << false;
        QTest::newRow("today's copy, the backend not reached")
            << today << BriefLoadState::Failed << fetchedToday << u"网络不可用，显示离线副本 · 08:12 更新"_s << true
            << false;
        QTest::newRow("an older day's copy while the backend is asked")
            << older << BriefLoadState::Loading << std::optional(fetchedBefore)
            << u"显示 12-15 的日报 · 离线副本 · %1 08:12 更新"_s.arg(dayBefore) << false << false;
        QTest::newRow("an older day's copy, the backend not reached")
            << older << BriefLoadState::Failed << std::optional(fetchedBefore) << u"网络不可用，显示 12-15 的日报"_s
            << true << false;
        // As before: a reload that fails under the backend's own brief shows nothing.
        QTest::newRow("the backend's brief, a reload failed")
            << today << BriefLoadState::Failed << std::optional<StoredCopy>() << QString() << false << false;
        QTest::newRow("nothing to show, the backend not reached")
            << std::optional<DailyBrief>() << BriefLoadState::Failed << std::optional<StoredCopy>() << QString()
            << false << true;
    }

    void theCopySaysWhatItIsAndAFailureOffersRetry()
    {
        QFETCH(std::optional<DailyBrief>, today);
        QFETCH(BriefLoadState, state);
        QFETCH(std::optional<StoredCopy>, stored);
        QFETCH(QString, notice);
        QFETCH(bool, retry);
        QFETCH(bool, errorView);
        const QString error = state == BriefLoadState::Failed ? u"无法连接后端"_s : QString();
        showPage(today, state, error, stored);
        QCOMPARE(this->notice(), notice);
        QCOMPARE(shows(u"storedCopyRetry"_s), retry);
        QCOMPARE(shows(u"errorView"_s), errorView);
        QCOMPARE(shows(u"briefList"_s), today.has_value());
        if (retry) {
            QCOMPARE(find<QLabel>(u"storedCopyFailure"_s)->text(), error);
            QTest::mouseClick(find<QPushButton>(u"storedCopyRetry"_s), Qt::LeftButton);
            QCOMPARE(refreshes, 1);
        }
    }

    void theBackendsBriefTakesTheCopysPlaceInPlace()
    {
        showPage(brief(u"2026-12-16"_s, 1000), BriefLoadState::Loading, QString(), StoredCopy{todayAt(8, 12), true});
        // The reader filters, scrolls and moves to a card while the backend is asked.
        find<QLineEdit>(u"filterField"_s)->setText(u"条目"_s);
        QScrollBar *bar = list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 50000);
        bar->setValue(50000);
        const QModelIndex card = list()->indexAt(QPoint(40, list()->viewport()->height() / 2));
        list()->setCurrentIndex(card);
        const QString current = currentId();
        QVERIFY(!current.isEmpty());
        QCOMPARE(bar->value(), 50000);

        page->setToday(brief(u"2026-12-16"_s, 1000), BriefLoadState::Ready, QString(), std::nullopt);
        QCOMPARE(notice(), QString());
        QCOMPARE(page->filterText(), u"条目"_s);
        QCOMPARE(currentId(), current);
        QTRY_COMPARE(bar->value(), 50000);
    }

    void aPastDayOpenedBeforeComesFromTheStoreWhenTheBackendIsNotReached_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("fromStore");
        QTest::newRow("the backend stopped") << false << ScriptedResponse() << true;
        QTest::newRow("the backend answering late")
            << true << ScriptedResponse::with(ScriptedResponse::Action::HangBeforeHead) << true;
        // It answered: as before, the failure with 重试.
        QTest::newRow("the backend failing")
            << true << ScriptedResponse::error(503, 50300, u"服务繁忙，请稍后再试"_s) << false;
        QTest::newRow("the backend says there is no such day")
            << true << ScriptedResponse::error(404, 40400, u"没有这天"_s) << false;
    }

    void aPastDayOpenedBeforeComesFromTheStoreWhenTheBackendIsNotReached()
    {
        QFETCH(bool, reachable);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, fromStore);
        server->on("POST", "/auth/login",
                   ScriptedResponse::ok(QJsonObject{{"access_token", "tok"}, {"user", QJsonObject{{"id", "u-1"}}}}));
        server->on("POST", "/auth/device/merge", ScriptedResponse::ok(QJsonObject{}));
        QVERIFY(!await(api->login(u"reader@example.com"_s, u"secret12"_s)));
        // A day the store keeps: pruning counts back from this computer's today.
        const QDate day = QDate::currentDate().addDays(-3);
        const QString date = day.toString(Qt::ISODate);
        server->on("GET", "/daily-brief", ScriptedResponse::ok(briefJson(date, 4)));
        showPage(brief(u"2026-12-16"_s), BriefLoadState::Ready, QString(), std::nullopt);
        await(page->loadDate(date));
        QCOMPARE(notice(), QString());
        await(api->offline().settled());
        QVERIFY(BriefStore(home->path()).day(api->accountKey(), day));

        page->backToToday();
        server->forget("GET", "/daily-brief");
        server->on("GET", "/daily-brief", answer);
        server->setReachable(reachable);
        await(page->loadDate(date));
        QCOMPARE(shows(u"pastDayErrorView"_s), !fromStore);
        QCOMPARE(shows(u"briefList"_s), fromStore);
        QCOMPARE(notice().startsWith(u"离线副本 · "_s), fromStore);
        QCOMPARE(find<QLabel>(u"dateBannerText"_s)->text(), u"正在查看 "_s + date + u" 的日报"_s);
    }
};

QTEST_MAIN(BriefPageOfflineTest)
#include "tst_brief_page_offline.moc"
