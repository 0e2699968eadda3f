// Tab through every screen and dialog: each focus stop is on screen, the stops come in reading
// order (top to bottom, left to right within each part of the screen), Tab comes back round to
// where it started, and a dialog closed with Esc gives the keyboard back to what opened it.

#include "shell/home_frame.h"

#include "backend_on_test_server.h"
#include "core/detached_task.h"
#include "core/onboarding_prefs.h"
#include "dialogs/article_detail/article_detail_dialog.h"
#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/history/history_dialog.h"
#include "dialogs/shortcuts/keyboard_shortcuts_dialog.h"
#include "dialogs/welcome/welcome_dialog.h"
#include "pages/brief/brief_page.h"
#include "pages/settings/auth_dialog.h"
#include "pages/settings/change_password_dialog.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/time_picker_dialog.h"
#include "pages/topics/custom_topic_dialog.h"
#include "pages/topics/topic_page.h"
#include "shell/app_bar.h"
#include "shell/nav_rail.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dismiss_barrier.h"
#include "widgets/progress_ring.h"

#include "coro_test.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Screen {
    Brief,
    BriefFiltering,
    BriefPastDayFailed,
    Topics,
    Settings,
    HistoryDialog,
    CloudSearchDialog,
    DetailDialog,
    CustomTopicDialog,
    ConfirmDialog,
    AuthDialog,
    ChangePasswordDialog,
    TimePickerDialog,
    WelcomeDialog,
    ShortcutsDialog,
};

QJsonObject briefJson()
{
    QJsonArray items;
    for (int i = 0; i < 12; ++i)
        items.append(QJsonObject{{"id", u"b%1"_s.arg(i)},
                                 {"title", i % 2 ? u"芯片出口 %1"_s.arg(i) : u"电池产能 %1"_s.arg(i)},
                                 {"summary", u"摘要 %1"_s.arg(i)}});
    return {{"brief_date", "2026-12-16"},
            {"personalized", true},
            {"sections", QJsonArray{QJsonObject{{"items", items}}}},
            {"stats", QJsonObject{{"item_count", 12}, {"verified_count", 3}}}};
}

BriefItem detailItem()
{
    return BriefItem::fromJson(QJsonObject{
        {"id", "d1"},
        {"title", "固态电池量产"},
        {"summary", "多家企业宣布扩产。"},
        {"key_points_zh", QJsonArray{"产能翻倍", "成本下降"}},
        {"sources", QJsonArray{QJsonObject{{"domain", "energy.example"}, {"url", "https://energy.example/1"}},
                               QJsonObject{{"domain", "news.example"}, {"url", "https://news.example/2"}}}}});
}

QJsonObject historyJson()
{
    const auto day = [](const QString &date, int count) {
        return QJsonObject{{"date", date},
                           {"item_count", count},
                           {"important_count", 1},
                           {"top_items", QJsonArray{QJsonObject{{"id", date}, {"title", "头条"}}}}};
    };
    return {{"start_date", "2026-11-17"},
            {"end_date", "2026-12-16"},
            {"window_days", 30},
            {"headline", "固态电池是本月主线"},
            {"key_points", QJsonArray{"电池产能扩张"}},
            {"days", QJsonArray{day("2026-12-16", 12), day("2026-12-15", 8), day("2026-12-14", 3)}},
            {"active_days", 3},
            {"item_count", 23}};
}

QJsonObject searchJson()
{
    QJsonArray hits;
    for (int i = 0; i < 4; ++i)
        hits.append(QJsonObject{{"id", u"h%1"_s.arg(i)},
                                {"title", u"文章 %1"_s.arg(i)},
                                {"summary", "摘要"},
                                {"source_name", "示例财经"},
                                {"url", u"https://news.example/%1"_s.arg(i)},
                                {"published_at", "2026-12-01T08:00:00Z"}});
    return {{"hits", hits}, {"total", 30}, {"truncated", true}};
}

// Where a widget sits in the scrolling content of `region`: scroll areas count from the top of
// what they scroll, so that stops compare as they would read on one long page.
QRect placeIn(const QWidget *widget, const QWidget *region)
{
    QRect place = widget->rect();
    for (const QWidget *w = widget; w && w != region; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
        if (!(area && parent == area->viewport()))
            place.translate(w->pos());
    }
    return place;
}

// b follows a in reading order: on a later line, or on the same line further right.
bool follows(const QRect &a, const QRect &b)
{
    const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
    if (b.top() >= a.center().y() && !(sameLine && b.right() < a.left()))
        return true;
    return sameLine && b.left() >= a.center().x();
}

QString describe(const QWidget *widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = widget->accessibleName();
    if (name.isEmpty())
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            name = button->text();
    return u"%1 \"%2\""_s.arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

} // namespace

Q_DECLARE_METATYPE(Screen)

class FocusOrderTest final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<HomeFrame> home;
    QTemporaryDir dataDir;

    QCoro::Task<void> noRefresh() { co_return; }

    // The frame on a server that answers every screen's first requests.
    void openHome(int destination)
    {
        backend->server.on("GET", "/auth/me", ScriptedResponse::ok(QJsonObject{{"email", "me@example.com"}}));
        backend->server.on("GET", "/topics",
                           ScriptedResponse::ok(QJsonArray{QJsonObject{{"id", "t1"},
                                                                       {"name", "半导体"},
                                                                       {"keywords", QJsonArray{"芯片"}},
                                                                       {"is_preset", true},
                                                                       {"enabled", true}},
                                                           QJsonObject{{"id", "t2"},
                                                                       {"name", "固态电池"},
                                                                       {"keywords", QJsonArray{"电池"}},
                                                                       {"is_preset", false},
                                                                       {"enabled", false}}}));
        backend->server.on("GET", "/topics/presets",
                           ScriptedResponse::ok(QJsonObject{
                               {"presets", QJsonArray{QJsonObject{{"key", "semiconductor"}, {"name", "半导体"}},
                                                      QJsonObject{{"key", "ev"}, {"name", "新能源汽车"}}}},
                               {"subscribed_keys", QJsonArray{"semiconductor"}}}));
        backend->server.on("GET", "/daily-brief", ScriptedResponse::error(404, 404, u"没有这天"_s));
        home = std::make_unique<HomeFrame>(
            backend->api, [this] { return noRefresh(); }, [](const QString &) {}, nullptr);
        home->setState(DailyBrief::fromJson(briefJson()), BriefLoadState::Ready, QString());
        home->resize(1280, 900);
        home->setSelectedIndex(destination);
        home->show();
        QVERIFY(QTest::qWaitForWindowActive(home.get()));
        if (auto *topics = qobject_cast<TopicPage *>(home->currentPage()))
            QTRY_VERIFY(!topics->isLoading());
        if (auto *settings = qobject_cast<SettingsPage *>(home->currentPage()))
            QTRY_VERIFY(!settings->isLoading());
    }

    // Opens a dialog over a window from a button there, as the pages do.
    QDialog *openDialog(Screen screen, QWidget *parent)
    {
        QDialog *dialog = nullptr;
        switch (screen) {
        case Screen::HistoryDialog:
            backend->server.on("GET", "/daily-brief/history", ScriptedResponse::ok(historyJson()));
            dialog = new HistoryDialog(backend->api, std::nullopt, parent);
            break;
        case Screen::CloudSearchDialog:
            backend->server.on("GET", "/search", ScriptedResponse::ok(searchJson()));
            dialog = new CloudSearchDialog(backend->api, u"电池"_s, parent);
            break;
        case Screen::DetailDialog:
            dialog = new ArticleDetailDialog(detailItem(), parent);
            break;
        case Screen::CustomTopicDialog:
            dialog = new CustomTopicDialog(parent);
            break;
        case Screen::ConfirmDialog:
            dialog = new ::ConfirmDialog(u"删除主题"_s, u"确定删除「固态电池」吗？"_s, u"删除"_s, parent);
            break;
        case Screen::AuthDialog:
            dialog = new AuthDialog(backend->api, parent);
            break;
        case Screen::ChangePasswordDialog:
            dialog = new ChangePasswordDialog(backend->api, parent);
            break;
        case Screen::TimePickerDialog:
            dialog = new TimePickerDialog(QTime(8, 30), parent);
            break;
        case Screen::ShortcutsDialog:
            dialog = new KeyboardShortcutsDialog(parent);
            break;
        case Screen::WelcomeDialog:
            // The tutorial opens through its own function, which also records it as seen.
            detached(showWelcomeDialog(parent, OnboardingPrefs(dataDir.path())));
            return parent->findChild<WelcomeDialog *>();
        default:
            return nullptr;
        }
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        DismissBarrier::open(dialog);
        return dialog;
    }

    static QWidget *focused() { return QApplication::focusWidget(); }

    static bool loading(const QWidget *dialog)
    {
        const QList<ProgressRing *> rings = dialog->findChildren<ProgressRing *>();
        return std::any_of(rings.cbegin(), rings.cend(), [](ProgressRing *ring) { return ring->isVisible(); });
    }

    // Presses Tab until the focus comes back to a stop it has seen; the stops of that round,
    // each checked to be on screen when it has the focus.
    static QList<QWidget *> tabRound(QStringList &offScreen)
    {
        QList<QWidget *> stops;
        for (int presses = 0; presses < 150; ++presses) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QWidget *stop = focused();
            if (!stop)
                return {};
            if (stops.contains(stop))
                return stops.mid(stops.indexOf(stop));
            // A scroll area is covered by what it scrolls: its viewport is what shows.
            const auto *area = qobject_cast<QAbstractScrollArea *>(stop);
            const QWidget *shown = area ? area->viewport() : stop;
            const QRect inWindow(shown->mapTo(stop->window(), QPoint(0, 0)), shown->size());
            if (!stop->isVisible() || shown->visibleRegion().isEmpty() || !stop->window()->rect().intersects(inWindow))
                offScreen.append(describe(stop));
            // A bare scroll area has nothing to show the focus with; item views show their
            // current row.
            if (qobject_cast<QScrollArea *>(stop))
                offScreen.append(describe(stop) + u" (a container)"_s);
            stops.append(stop);
        }
        return {};
    }

    // Checks a round of stops against the regions of the screen, in their reading order.
    static void checkReadingOrder(QList<QWidget *> stops, const QList<QWidget *> &regions)
    {
        const auto regionOf = [&](QWidget *stop) {
            for (int i = 0; i < regions.size(); ++i)
                if (regions[i] == stop || regions[i]->isAncestorOf(stop))
                    return i;
            return -1;
        };
        // The round starts at the top left of the first region.
        qsizetype first = -1;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (regionOf(stops[i]) != 0)
                continue;
            const QRect place = placeIn(stops[i], regions[0]);
            if (first < 0 || place.top() < placeIn(stops[first], regions[0]).top()
                || (place.top() == placeIn(stops[first], regions[0]).top()
                    && place.left() < placeIn(stops[first], regions[0]).left()))
                first = i;
        }
        QVERIFY2(first >= 0, "no stop in the first region");
        std::rotate(stops.begin(), stops.begin() + first, stops.end());

        for (qsizetype i = 0; i < stops.size(); ++i) {
            const int region = regionOf(stops[i]);
            QVERIFY2(region >= 0, qPrintable(describe(stops[i]) + u" is in none of the screen's parts"_s));
            if (i == 0)
                continue;
            const int previousRegion = regionOf(stops[i - 1]);
            QVERIFY2(region >= previousRegion, qPrintable(describe(stops[i]) + u" comes after "_s
                                                          + describe(stops[i - 1]) + u", a later part"_s));
            if (region == previousRegion) {
                const QRect a = placeIn(stops[i - 1], regions[region]);
                const QRect b = placeIn(stops[i], regions[region]);
                QVERIFY2(follows(a, b),
                         qPrintable(describe(stops[i - 1]) + u" at "_s + QVariant(a).toString() + u" before "_s
                                    + describe(stops[i]) + u" at "_s + QVariant(b).toString()));
            }
        }
    }

private slots:
    void init() { backend = std::make_unique<BackendOnTestServer>(); }

    void cleanup()
    {
        home.reset();
        backend.reset();
    }

    void tabVisitsEveryControlInReadingOrder_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<int>("minimumStops");

        // The frame: three rail items, the fullscreen button, and the page's own controls.
        QTest::newRow("日报") << Screen::Brief << 7;
        QTest::newRow("日报, filtering") << Screen::BriefFiltering << 9;
        QTest::newRow("日报, past day failed") << Screen::BriefPastDayFailed << 9;
        QTest::newRow("订阅") << Screen::Topics << 7;
        QTest::newRow("我的") << Screen::Settings << 12;
        QTest::newRow("history dialog") << Screen::HistoryDialog << 4;
        QTest::newRow("cloud search dialog") << Screen::CloudSearchDialog << 3;
        QTest::newRow("detail dialog") << Screen::DetailDialog << 1;
        QTest::newRow("custom topic dialog") << Screen::CustomTopicDialog << 4;
        QTest::newRow("confirm dialog") << Screen::ConfirmDialog << 2;
        QTest::newRow("auth dialog") << Screen::AuthDialog << 4;
        QTest::newRow("change password dialog") << Screen::ChangePasswordDialog << 5;
        QTest::newRow("time picker dialog") << Screen::TimePickerDialog << 3;
        QTest::newRow("welcome dialog") << Screen::WelcomeDialog << 2;
        QTest::newRow("shortcuts dialog") << Screen::ShortcutsDialog << 1;
    }

    void tabVisitsEveryControlInReadingOrder()
    {
        QFETCH(Screen, screen);
        QFETCH(int, minimumStops);

        QList<QWidget *> regions;
        QWidget *opener = nullptr;
        QPointer<QDialog> dialog;
        switch (screen) {
        case Screen::Brief:
        case Screen::BriefFiltering:
        case Screen::BriefPastDayFailed:
        case Screen::Topics:
        case Screen::Settings: {
            openHome(screen == Screen::Topics     ? HomeFrame::kTopicsIndex
                     : screen == Screen::Settings ? HomeFrame::kSettingsIndex
                                                  : HomeFrame::kBriefIndex);
            if (screen == Screen::BriefFiltering) {
                auto *field = home->currentPage()->findChild<QLineEdit *>(u"filterField"_s);
                field->setText(u"芯片"_s);
            }
            if (screen == Screen::BriefPastDayFailed)
                await(home->briefPage()->loadDate(u"2026-12-01"_s));
            regions = {home->rail(), home->appBar(), home->currentPage()};
            home->rail()->setFocus();
            break;
        }
        default: {
            home = nullptr;
            auto *window = new QWidget;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->resize(1280, 900);
            auto *column = new QVBoxLayout(window);
            opener = new QPushButton(u"打开"_s, window);
            column->addWidget(opener);
            column->addWidget(new QPushButton(u"别的"_s, window));
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
            opener->setFocus(Qt::TabFocusReason);
            dialog = openDialog(screen, opener);
            QVERIFY(dialog);
            QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
            // Wait for what the dialog loads.
            QTRY_VERIFY(!loading(dialog));
            regions = {dialog.data()};
            break;
        }
        }

        QStringList offScreen;
        const QList<QWidget *> stops = tabRound(offScreen);
        QStringList names;
        for (QWidget *stop : stops)
            names.append(describe(stop));
        QVERIFY2(stops.size() >= minimumStops, qPrintable(names.join(u", "_s)));
        QVERIFY2(offScreen.isEmpty(), qPrintable(u"off screen: "_s + offScreen.join(u", "_s)));
        checkReadingOrder(stops, regions);
        if (QTest::currentTestFailed())
            qInfo() << names;

        if (dialog) {
            // Shift+Tab walks the same round backwards.
            QWidget *start = focused();
            QTest::keyClick(start, Qt::Key_Tab);
            QTest::keyClick(focused(), Qt::Key_Backtab);
            QCOMPARE(focused(), start);

            QTest::keyClick(focused(), Qt::Key_Escape);
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QTRY_COMPARE(focused(), opener);
            delete opener->window();
        }
    }
};

QTEST_MAIN(FocusOrderTest)
#include "tst_focus_order.moc"
