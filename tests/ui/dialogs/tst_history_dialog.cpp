#include "dialogs/history/history_day_card.h"
#include "dialogs/history/history_dialog.h"
#include "widgets/dismiss_barrier.h"
#include "widgets/placeholder_view.h"

#include "backend_on_test_server.h"
#include "coro_test.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QJsonObject day(const QString &date, int items, int important, const QJsonArray &topItems = {})
{
    return {{"date", date}, {"item_count", items}, {"important_count", important}, {"top_items", topItems}};
}

QJsonObject topItem(const QString &title, bool important = false)
{
    return {{"id", title}, {"title", title}, {"is_important", important}, {"confidence", 0.9}};
}

QJsonObject summary(const QJsonArray &days, int windowDays = 30, const QString &method = u"rule-based"_s)
{
    return {{"start_date", "2026-11-17"},
            {"end_date", "2026-12-16"},
            {"window_days", windowDays},
            {"headline", "固态电池与 AI 芯片是本月主线"},
            {"key_points", QJsonArray{"电池产能扩张", "芯片出口收紧"}},
            {"method", method},
            {"days", days},
            {"active_days", days.size()},
            {"item_count", 40}};
}

const QJsonArray threeDays{
    day("2026-12-16", 12, 3, {topItem("今日头条", true)}),
    day("2026-12-10", 8, 1,
        {topItem("一号", true), topItem("二号"), topItem("三号", true), topItem("四号"), topItem("五号")}),
    day("2026-12-09", 0, 0),
};

} // namespace

class HistoryDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<QWidget> window;

    // Opens the dialog beside a window, as the brief page does, and waits for its first
    // answer; null when none came.
    HistoryDialog *open(std::optional<QString> currentDate = std::nullopt, bool waitForAnswer = true)
    {
        auto *dialog = new HistoryDialog(backend->api, std::move(currentDate), window.get());
        QSignalSpy redrawn(dialog, &HistoryDialog::redrawn);
        DismissBarrier::open(dialog);
        if (waitForAnswer && !redrawn.wait())
            return nullptr;
        return dialog;
    }

    static QList<HistoryDayCard *> cards(const HistoryDialog *dialog)
    {
        return dialog->findChildren<HistoryDayCard *>();
    }
    static QString label(const HistoryDialog *dialog, const QString &name)
    {
        const QLabel *found = dialog->findChild<QLabel *>(name);
        return found && found->isVisibleTo(dialog) ? found->text() : QString();
    }
    static QPushButton *button(const HistoryDialog *dialog, const QString &name)
    {
        return dialog->findChild<QPushButton *>(name);
    }

private slots:
    void init()
    {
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

    void showsTheSummaryAndOneCardPerDay()
    {
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(summary(threeDays, 7, u"llm"_s)));
        HistoryDialog *dialog = open(u"2026-12-10"_s);
        QVERIFY(dialog);

        QCOMPARE(backend->server.requests().constFirst().target, QByteArray("/api/v1/daily-brief/history?days=30"));
        QCOMPARE(dialog->windowTitle(), u"历史日报 · 近 7 天"_s);
        QCOMPARE(label(dialog, "summaryHeading"), u"近 7 天总结"_s);
        QCOMPARE(label(dialog, "summaryRange"), u"2026-11-17 ~ 2026-12-16"_s);
        QCOMPARE(label(dialog, "summaryMethod"), u"汇总方式：llm"_s);
        QCOMPARE(label(dialog, "historyHint"), u"点击日期可加载该日日报，也可以直接回到今天。"_s);

        const QList<HistoryDayCard *> shown = cards(dialog);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(1)->date(), u"2026-12-10"_s);
        // The first three top items, each led by "重要" when important.
        QCOMPARE(shown.at(1)->shownTopItemLines(), (QStringList{u"重要 一号"_s, u"二号"_s, u"重要 三号"_s}));
        QVERIFY(shown.at(2)->shownTopItemLines().isEmpty());
        QVERIFY(shown.at(1)->accessibleName().startsWith(u"2026-12-10，8 条 · 重要 1，当前"_s));
    }

    void currentMarksOnlyTheViewedPastDay_data()
    {
        QTest::addColumn<std::optional<QString>>("currentDate");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("today shown: no card, not even today's") << std::optional<QString>() << QStringList{};
        QTest::newRow("a past day shown") << std::optional<QString>(u"2026-12-09"_s) << QStringList{u"2026-12-09"_s};
    }

    void currentMarksOnlyTheViewedPastDay()
    {
        QFETCH(std::optional<QString>, currentDate);
        QFETCH(QStringList, marked);
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(summary(threeDays)));
        HistoryDialog *dialog = open(currentDate);
        QVERIFY(dialog);
        QStringList current;
        for (const HistoryDayCard *card : cards(dialog))
            if (card->isCurrent())
                current.append(card->date());
        QCOMPARE(current, marked);
    }

    void summaryTexts_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("empty");
        QTest::newRow("a week without days still names 30 days")
            << summary({}, 7) << u"历史日报 · 近 7 天"_s << u"规则汇总（复用已生成摘要，非 AI 重新生成）"_s
            << u"最近 30 天没有可回看的历史日报"_s;
        QTest::newRow("nothing sent but days") << QJsonObject{{"days", threeDays}} << u"历史日报 · 近 30 天"_s
                                               << u"规则汇总（复用已生成摘要，非 AI 重新生成）"_s << QString();
    }

    void summaryTexts()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, title);
        QFETCH(QString, method);
        QFETCH(QString, empty);
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(answer));
        HistoryDialog *dialog = open();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(label(dialog, "summaryMethod"), method);
        QCOMPARE(label(dialog, "historyEmpty"), empty);
        QCOMPARE(label(dialog, "historyHint").isEmpty(), !empty.isEmpty());
    }

    void choicesCloseTheDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<std::optional<QString>>("choice");
        QTest::newRow("click a day") << u"click"_s << int(QDialog::Accepted) << std::optional<QString>(u"2026-12-10"_s);
        QTest::newRow("Enter on a day") << u"enter"_s << int(QDialog::Accepted)
                                        << std::optional<QString>(u"2026-12-10"_s);
        QTest::newRow("a day without a date")
            << u"undated"_s << int(QDialog::Accepted) << std::optional<QString>(u""_s);
        QTest::newRow("回到今天") << u"today"_s << int(QDialog::Accepted) << std::optional<QString>(u""_s);
        QTest::newRow("关闭") << u"close"_s << int(QDialog::Rejected) << std::optional<QString>();
        QTest::newRow("Esc") << u"escape"_s << int(QDialog::Rejected) << std::optional<QString>();
        QTest::newRow("click beside it") << u"beside"_s << int(QDialog::Rejected) << std::optional<QString>();
    }

    void choicesCloseTheDialog()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(std::optional<QString>, choice);
        QJsonArray days = threeDays;
        days.append(day(QString(), 1, 0));
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(summary(days)));
        HistoryDialog *dialog = open();
        QVERIFY(dialog);
        QSignalSpy finished(dialog, &QDialog::finished);

        if (how == u"click")
            QTest::mouseClick(cards(dialog).at(1), Qt::LeftButton);
        else if (how == u"enter") {
            cards(dialog).at(1)->setFocus();
            QTest::keyClick(cards(dialog).at(1), Qt::Key_Return);
        } else if (how == u"undated")
            QTest::mouseClick(cards(dialog).at(3), Qt::LeftButton);
        else if (how == u"today")
            QTest::mouseClick(button(dialog, "historyBackToToday"), Qt::LeftButton);
        else if (how == u"close")
            QTest::mouseClick(button(dialog, "historyClose"), Qt::LeftButton);
        else if (how == u"escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else {
            auto *barrier = window->findChild<QWidget *>(u"dismissBarrier"_s);
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        }

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toInt(), result);
        QCOMPARE(dialog->choice(), choice);
    }

    void theKeyboardStartsOnTheViewedDayAndArrowsMoveBetweenDays()
    {
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(summary(threeDays)));
        HistoryDialog *dialog = open(u"2026-12-10"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), cards(dialog).at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), cards(dialog).at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), cards(dialog).at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), cards(dialog).at(0));
    }

    void aFailureOffersRetry()
    {
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::error(503, 5003, u"历史服务维护中"_s));
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(summary(threeDays)));
        HistoryDialog *dialog = open();
        QVERIFY(dialog);

        auto *failure = dialog->findChild<PlaceholderView *>(u"historyError"_s);
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->heading(), u"历史日报没加载出来"_s);
        QCOMPARE(failure->message(), u"ApiException(503/5003): 历史服务维护中"_s);
        QVERIFY(cards(dialog).isEmpty());

        QSignalSpy redrawn(dialog, &HistoryDialog::redrawn);
        QTest::mouseClick(button(dialog, "historyRetry"), Qt::LeftButton);
        QVERIFY(dialog->isLoading());
        QVERIFY(redrawn.wait());
        QVERIFY(!failure->isVisible());
        QCOMPARE(cards(dialog).size(), 3);
    }

    void aReplyAfterClosingIsDropped()
    {
        backend->server.on("GET", "/daily-brief/history", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        HistoryDialog *dialog = open(std::nullopt, false);
        QVERIFY(dialog);
        dialog->reject();
        QSignalSpy redrawn(dialog, &HistoryDialog::redrawn);
        // A load of the closed dialog ends with the answer, which it drops like the first one;
        // both are answered after the closing.
        QCoro::Task<void> loading = dialog->load();
        QTRY_COMPARE(backend->server.heldCount(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY(backend->server.answerHeld(0, ScriptedResponse::ok(summary(threeDays))));
        await(std::move(loading));
        QCOMPARE(redrawn.size(), 1); // the start of that load, nothing after an answer
        QVERIFY(!dialog->summary());
        QVERIFY(cards(dialog).isEmpty());
    }
};

QTEST_MAIN(HistoryDialogTest)
#include "tst_history_dialog.moc"
