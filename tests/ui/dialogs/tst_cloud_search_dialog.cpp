#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/cloud_search/search_hit_list_model.h"
#include "dialogs/cloud_search/search_hit_tile.h"
#include "widgets/dismiss_barrier.h"
#include "widgets/message_bar.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"

#include "backend_on_test_server.h"
#include "coro_test.h"

#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject hit(const QString &id, const QString &title = {})
{
    return {{"id", id},
            {"title", title.isEmpty() ? QString(u"文章 "_s + id) : title},
            {"summary", "摘要"},
            {"source_name", "示例财经"},
            {"url", QString(u"https://news.example/"_s + id)},
            {"published_at", "2026-12-01T08:00:00Z"}};
}

QJsonArray hits(int from, int count)
{
    QJsonArray array;
    for (int i = from; i < from + count; ++i)
        array.append(hit(u"h%1"_s.arg(i)));
    return array;
}

qint64 offsetOf(const RecordedRequest &request)
{
    return QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(u"offset"_s).toLongLong();
}

} // namespace

class CloudSearchDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<QWidget> window;
    QStringList opened;
    bool openerSucceeds = true;

    // Opens the dialog beside a window, as the brief page does, and waits for the first page;
    // null when no answer came.
    CloudSearchDialog *open(const QString &query = u"AI 芯片"_s)
    {
        auto *dialog = new CloudSearchDialog(backend->api, query, window.get(), [this](const QString &url) {
            opened.append(url);
            return openerSucceeds;
        });
        QSignalSpy redrawn(dialog, &CloudSearchDialog::redrawn);
        DismissBarrier::open(dialog);
        return redrawn.wait() ? dialog : nullptr;
    }

    // Presses "加载更多" and waits for the page it asks for.
    static bool loadMore(CloudSearchDialog *dialog)
    {
        QSignalSpy redrawn(dialog, &CloudSearchDialog::redrawn);
        QTest::mouseClick(button(dialog, "cloudSearchLoadMore"), Qt::LeftButton);
        return redrawn.wait() && !dialog->isLoadingMore();
    }

    static QPushButton *button(const CloudSearchDialog *dialog, const QString &name)
    {
        return dialog->findChild<QPushButton *>(name);
    }
    static QString label(const CloudSearchDialog *dialog, const QString &name)
    {
        const QLabel *found = dialog->findChild<QLabel *>(name);
        return found && found->isVisible() ? found->text() : QString();
    }
    static QListView *list(const CloudSearchDialog *dialog)
    {
        return dialog->findChild<QListView *>(u"cloudSearchHits"_s);
    }
    static QStringList shownIds(const CloudSearchDialog *dialog)
    {
        QStringList ids;
        for (const SearchHit &shown : dialog->shownHits())
            ids.append(shown.id());
        return ids;
    }

private slots:
    void init()
    {
        opened.clear();
        openerSucceeds = true;
        backend = std::make_unique<BackendOnTestServer>();
        window = std::make_unique<QWidget>();
        window->resize(1000, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        backend.reset();
    }

    void pagesUntilTheBackendSaysNoMore()
    {
        // A full first page without truncated or total; the second repeats a shown id, brings
        // two hits without an id and one new hit.
        backend->server.on("GET", "/search", ScriptedResponse::ok(QJsonObject{{"hits", hits(0, 20)}}));
        QJsonArray second{hit("h5"), hit(""), hit(""), hit("h20")};
        backend->server.on("GET", "/search", ScriptedResponse::ok(QJsonObject{{"hits", second}, {"offset", 20}}));
        CloudSearchDialog *dialog = open();
        QVERIFY(dialog);

        QCOMPARE(dialog->windowTitle(), u"云端搜索 · AI 芯片"_s);
        QCOMPARE(backend->server.requests().constFirst().target,
                 QByteArray("/api/v1/search?q=AI+%E8%8A%AF%E7%89%87&limit=20&offset=0"));
        QCOMPARE(label(dialog, "cloudSearchCounter"), u"已显示 20 / 20 条"_s);
        QVERIFY(button(dialog, "cloudSearchLoadMore")->isVisible());
        QCOMPARE(list(dialog)->model()->rowCount(), 20);

        QVERIFY(loadMore(dialog));
        QCOMPARE(offsetOf(backend->server.requests().constLast()), 20);
        QCOMPARE(dialog->shownHits().size(), 23);
        QCOMPARE(shownIds(dialog).mid(19), (QStringList{"h19", "", "", "h20"}));
        QCOMPARE(dialog->nextOffset(), 24);
        QCOMPARE(label(dialog, "cloudSearchCounter"), u"已显示 23 / 24 条"_s);
        QVERIFY(!button(dialog, "cloudSearchLoadMore")->isVisible());
        QCOMPARE(list(dialog)->model()->rowCount(), 23);
    }

    void aFailedFurtherPageKeepsTheListAndOffersTheSameOffset()
    {
        backend->server.on(
            "GET", "/search",
            ScriptedResponse::ok(QJsonObject{{"hits", hits(0, 20)}, {"total", 45}, {"truncated", true}}));
        backend->server.on("GET", "/search", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        backend->server.on(
            "GET", "/search",
            ScriptedResponse::ok(QJsonObject{{"hits", hits(20, 20)}, {"total", 45}, {"truncated", true}}));
        CloudSearchDialog *dialog = open();
        QVERIFY(dialog);

        // While the page loads, the button is disabled and a ring stands in for its label.
        QSignalSpy redrawn(dialog, &CloudSearchDialog::redrawn);
        QPushButton *more = button(dialog, "cloudSearchLoadMore");
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(!more->isEnabled());
        QVERIFY(more->text().isEmpty());
        QVERIFY(dialog->findChild<ProgressRing *>(u"cloudSearchLoadMoreRing"_s)->isVisible());
        QTRY_COMPARE(backend->server.heldCount(), 1);
        QVERIFY(backend->server.answerHeld(0, ScriptedResponse::error(500, 5000, u"搜索服务繁忙"_s)));
        QVERIFY(redrawn.wait());

        QCOMPARE(label(dialog, "cloudSearchLoadMoreError"), u"加载更多失败：搜索服务繁忙"_s);
        QCOMPARE(dialog->shownHits().size(), 20);
        QVERIFY(more->isEnabled());
        QCOMPARE(more->text(), u"加载更多"_s);

        QVERIFY(loadMore(dialog));
        QCOMPARE(offsetOf(backend->server.requests().at(1)), 20);
        QCOMPARE(offsetOf(backend->server.requests().at(2)), 20);
        QCOMPARE(dialog->shownHits().size(), 40);
        QCOMPARE(label(dialog, "cloudSearchLoadMoreError"), QString());
        QCOMPARE(label(dialog, "cloudSearchCounter"), u"已显示 40 / 45 条"_s);
    }

    void theFirstPageDecidesWhatShows_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("noHits");
        QTest::newRow("no hits") << ScriptedResponse::ok(QJsonObject{{"hits", QJsonArray{}}, {"total", 0}}) << QString()
                                 << true;
        QTest::newRow("a backend failure shows its message")
            << ScriptedResponse::error(502, 5020, u"搜索暂不可用"_s) << u"搜索暂不可用"_s << false;
    }

    void theFirstPageDecidesWhatShows()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, error);
        QFETCH(bool, noHits);
        backend->server.on("GET", "/search", answer);
        backend->server.on("GET", "/search", ScriptedResponse::ok(QJsonObject{{"hits", hits(0, 3)}}));
        CloudSearchDialog *dialog = open();
        QVERIFY(dialog);

        QCOMPARE(label(dialog, "cloudSearchNoHits").isEmpty(), !noHits);
        auto *failure = dialog->findChild<PlaceholderView *>(u"cloudSearchError"_s);
        QCOMPARE(failure->isVisible(), !error.isEmpty());
        if (error.isEmpty())
            return;
        QCOMPARE(failure->heading(), u"搜索失败"_s);
        QCOMPARE(failure->message(), error);

        // "重试" starts over from the first page.
        QSignalSpy redrawn(dialog, &CloudSearchDialog::redrawn);
        QTest::mouseClick(button(dialog, "cloudSearchRetry"), Qt::LeftButton);
        QVERIFY(redrawn.wait());
        QCOMPARE(offsetOf(backend->server.requests().constLast()), 0);
        QCOMPARE(dialog->shownHits().size(), 3);
        QCOMPARE(label(dialog, "cloudSearchCounter"), u"已显示 3 / 3 条"_s);
    }

    void hitTilesShowTitleAndDetail_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::newRow("everything") << hit("a", u"电池新品"_s) << u"电池新品"_s << u"示例财经 · 2026-12-01\n摘要"_s;
        QTest::newRow("no title") << QJsonObject{{"summary", "只有摘要"}, {"published_at", "2026-1-2"}}
                                  << u"（无标题）"_s << u"2026-1-2\n只有摘要"_s;
        QTest::newRow("no source and no date")
            << QJsonObject{{"title", "标题"}, {"summary", "只有摘要"}} << u"标题"_s << u"只有摘要"_s;
    }

    void hitTilesShowTitleAndDetail()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        const SearchHit shown = SearchHit::fromJson(json);
        QCOMPARE(SearchHitListModel::titleOf(shown), title);
        QCOMPARE(SearchHitListModel::detailOf(shown), detail);
    }

    void aLongDetailIsCutAfterTwoLines()
    {
        const QString summary = QString(u"很长的摘要"_s).repeated(80);
        const QStringList lines = SearchHitTile::shownDetailLines(u"示例财经 · 2026-12-01\n"_s + summary,
                                                                  QApplication::font(), 600);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), u"示例财经 · 2026-12-01"_s);
        QVERIFY(lines.at(1).startsWith(u"很长的摘要"_s));
        QVERIFY(lines.at(1).endsWith(u"…"_s));
        QCOMPARE(SearchHitTile::shownDetailLines(u"短摘要"_s, QApplication::font(), 600), QStringList{u"短摘要"_s});
    }

    void openingAHit_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("click, browser starts") << false << true;
        QTest::newRow("Enter, browser starts") << true << true;
        QTest::newRow("click, nothing can open it") << false << false;
    }

    void openingAHit()
    {
        QFETCH(bool, byKeyboard);
        QFETCH(bool, succeeds);
        openerSucceeds = succeeds;
        backend->server.on("GET", "/search", ScriptedResponse::ok(QJsonObject{{"hits", hits(0, 3)}}));
        CloudSearchDialog *dialog = open();
        QVERIFY(dialog);
        QListView *view = list(dialog);
        const QModelIndex second = view->model()->index(1, 0);
        if (byKeyboard) {
            view->setCurrentIndex(second);
            QTest::keyClick(view, Qt::Key_Return);
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
        }

        QCOMPARE(opened, QStringList{u"https://news.example/h1"_s});
        QVERIFY(dialog->isVisible());
        MessageBar *bar = MessageBar::of(view);
        QCOMPARE(bar && bar->isVisible() ? bar->text() : QString(),
                 succeeds ? QString() : u"无法打开原文链接（地址为空或不受支持）"_s);
    }

    void aReplyAfterClosingIsDropped()
    {
        backend->server.on("GET", "/search", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        auto *dialog = new CloudSearchDialog(backend->api, u"电池"_s, window.get(),
                                             [](const QString &) { return true; });
        dialog->reject();
        QSignalSpy redrawn(dialog, &CloudSearchDialog::redrawn);
        QCoro::Task<void> loading = dialog->loadFirstPage();
        // Both loads (the dialog's own and this one) are answered after the closing.
        QTRY_COMPARE(backend->server.heldCount(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY(backend->server.answerHeld(0, ScriptedResponse::ok(QJsonObject{{"hits", hits(0, 3)}})));
        await(std::move(loading));
        QCOMPARE(redrawn.size(), 1); // the start of that load, nothing after an answer
        QVERIFY(dialog->isLoading());
        QVERIFY(dialog->shownHits().isEmpty());
    }
};

QTEST_MAIN(CloudSearchDialogTest)
#include "tst_cloud_search_dialog.moc"
