#include "dialogs/article_detail/article_detail_dialog.h"
#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/history/history_dialog.h"
#include "dialogs/welcome/welcome_dialog.h"
#include "models/daily_brief.h"
#include "pages/settings/auth_dialog.h"
#include "pages/settings/change_password_dialog.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/time_picker_dialog.h"
#include "pages/topics/custom_topic_dialog.h"
#include "pages/topics/topic_page.h"
#include "shell/home_frame.h"
#include "style/appearance.h"
#include "style/theme.h"
#include "widgets/confirm_dialog.h"

#include "backend_on_test_server.h"
#include "clipping_check.h"
#include "sharpness_check.h"
#include "surface_check.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

// Every screen and dialog at the scale factor this run was started with (QT_SCALE_FACTOR,
// one CTest per scale and look, TIDEWELL_SCALING_LOOK light or dark), with the reading text at
// 100 %, 80 % and 200 %: no text is cut off, nothing sticks out of its parent, pictures have
// the screen's pixel ratio, and the dark look leaves no light surface; a screenshot of each
// goes to TIDEWELL_SCALING_SHOTS/<screen>.png (<screen>_text80.png, <screen>_text200.png).

namespace {

const QString longTitle
    = u"欧盟与多国就新一代固态电池供应链签署长期合作框架协议，覆盖正极材料、电解质、回收利用与跨境标准互认等多个环节，"
      u"预计未来五年带动数千亿元投资"_s;

QJsonObject source(const QString &domain)
{
    return {{"domain", domain},
            {"url", QString(u"https://"_s + domain + u"/news/2026/12/16/a-rather-long-article-path"_s)}};
}

// Cards with long titles and every badge: important, each verification status, confidence,
// source language, the read mark and the machine-translation note.
DailyBrief sampleBrief()
{
    const QJsonArray items{
        QJsonObject{{"id", "a1"},
                    {"title", "EU signs long-term solid-state battery pact"},
                    {"title_zh", QString(longTitle + u"，并设立联合技术委员会"_s)},
                    {"summary", "English summary"},
                    {"summary_zh", QString(longTitle + u"。摘要继续说明协议的范围与时间表。"_s)},
                    {"key_points_zh", QJsonArray{u"正极与电解质材料的长期供货"_s, longTitle, u"回收标准互认"_s}},
                    {"impact", u"利好国内电池材料企业出海，短期内订单能见度提升，中长期看仍需关注欧盟本土化要求。"_s},
                    {"sources", QJsonArray{source("reuters.com"), source("ft.com"), source("bloomberg.com"),
                                           source("handelsblatt.com"), source("lesechos.fr")}},
                    {"verification_status", "verified"},
                    {"confidence", 0.87},
                    {"is_important", true},
                    {"is_read", true},
                    {"source_language", "en"},
                    {"source_language_name", "英语"},
                    {"has_translation", true}},
        QJsonObject{{"id", "a2"},
                    {"title", QString(u"Semiconductor-export-controls:"_s + u"SolidStateGigafactory"_s.repeated(12))},
                    {"summary", "A single unbroken word must wrap anywhere rather than run past the card."},
                    {"verification_status", "single_source"},
                    {"confidence", 0.5},
                    {"source_language", "en"},
                    {"source_language_name", "英语"},
                    {"sources", QJsonArray{source("example.com")}}},
        QJsonObject{{"id", "a3"},
                    {"title", u"传闻：某车企将于下月发布全固态电池量产车型"_s},
                    {"summary", u"仅有匿名信源。"_s},
                    {"verification_status", "suspicious"},
                    {"confidence", 0.2},
                    {"is_important", true},
                    {"source_language", "zh"}},
        QJsonObject{{"id", "a4"},
                    {"title", u"储能招标价格继续下行"_s},
                    {"summary", u"多地集采均价创新低。"_s},
                    {"verification_status", "pending"},
                    {"confidence", 0.64},
                    {"source_language", "ja"},
                    {"source_language_name", "日语"},
                    {"has_translation", true},
                    {"title_zh", u"储能招标价格继续下行"_s}},
    };
    return DailyBrief::fromJson(QJsonObject{
        {"brief_date", "2026-12-16"},
        {"sections", QJsonArray{QJsonObject{{"items", items}}}},
        {"stats", QJsonObject{{"item_count", 128}, {"verified_count", 57}}},
        {"personalized", true},
        {"disclaimer", u"本日报由系统自动汇编，内容仅供参考，不构成投资建议；信源以原文为准。"_s},
    });
}

BriefItem detailItem()
{
    return sampleBrief().items().at(0);
}

QJsonObject topic(const QString &id, const QString &name, const QJsonArray &keywords, bool preset,
                  const QJsonValue &description = QJsonValue())
{
    return {{"id", id},
            {"name", name},
            {"keywords", keywords},
            {"is_preset", preset},
            {"enabled", true},
            {"description", description}};
}

const QJsonArray topics{
    topic("t1", u"半导体"_s, {u"芯片"_s, u"晶圆"_s, u"光刻"_s}, true, u"集成电路设计、制造与封测"_s),
    topic("t2", u"固态电池与下一代储能技术路线追踪（含钠离子、锂硫、液流）"_s,
          {u"半固态"_s, u"硫化物"_s, u"氧化物"_s, u"聚合物"_s, u"钠离子"_s, u"锂硫"_s, u"液流"_s, u"储能"_s}, false,
          longTitle),
};

QJsonObject preset(const QString &key, const QString &name)
{
    return {{"key", key}, {"name", name}, {"keywords", QJsonArray{u"词"_s}}};
}

const QJsonObject presets{{"presets", QJsonArray{preset("semiconductor", u"半导体"_s), preset("ai", u"人工智能"_s),
                                                 preset("ev", u"新能源汽车"_s), preset("pv", u"光伏"_s),
                                                 preset("biotech", u"生物医药与创新药"_s),
                                                 preset("robot", u"人形机器人"_s), preset("lowalt", u"低空经济"_s)}},
                          {"subscribed_keys", QJsonArray{"semiconductor"}},
                          {"max_topics", 30}};

const QJsonObject me{{"email", "someone.with.a.long.address@example-enterprise.com"},
                     {"push_time", "09:05"},
                     {"timezone", "Asia/Shanghai"},
                     {"tts_voice", u"中文女声"_s},
                     {"tts_speed", 1.25},
                     {"auth_provider", "password"}};

QJsonObject historyDay(const QString &date, int items, int important, const QJsonArray &top)
{
    return {{"date", date}, {"item_count", items}, {"important_count", important}, {"top_items", top}};
}

QJsonObject topItem(const QString &title, bool important)
{
    return {{"id", title}, {"title", title}, {"is_important", important}, {"confidence", 0.9}};
}

const QJsonObject history{
    {"start_date", "2026-11-17"},
    {"end_date", "2026-12-16"},
    {"window_days", 30},
    {"headline", longTitle},
    {"key_points", QJsonArray{u"电池产能扩张"_s, longTitle, u"芯片出口收紧"_s}},
    {"method", "llm"},
    {"active_days", 3},
    {"item_count", 40},
    {"days", QJsonArray{historyDay("2026-12-16", 128, 12, {topItem(longTitle, true), topItem(u"芯片出口"_s, false)}),
                        historyDay("2026-12-10", 8, 1, {topItem(u"储能招标价格继续下行"_s, false)}),
                        historyDay("2026-11-30", 0, 0, {})}}};

QJsonArray searchHits()
{
    QJsonArray hits;
    for (int i = 0; i < 6; ++i)
        hits.append(QJsonObject{{"id", u"h%1"_s.arg(i)},
                                {"title", i == 0 ? longTitle : u"固态电池量产进度第 %1 篇"_s.arg(i)},
                                {"summary", QString(longTitle + longTitle)},
                                {"source_name", u"示例财经与科技新闻网"_s},
                                {"url", QString(u"https://news.example/"_s + QString::number(i))},
                                {"published_at", "2026-12-01T08:00:00Z"}});
    return hits;
}

} // namespace

class ScalingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<HomeFrame> home;
    QDir shots;

    static qreal scale() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }
    static bool dark() { return qEnvironmentVariable("TIDEWELL_SCALING_LOOK") == u"dark"_s; }

    // The reading text's sizes every screen is shown at; 100 % first and last, so that a
    // screen left behind by one test is at its normal size for the next.
    static constexpr std::array<int, 3> textPercents{80, 200, 100};

    static QString shotName(const QString &screen)
    {
        const int percent = Appearance::current().textPercent();
        return percent == Appearance::normalTextPercent ? screen : screen + u"_text%1"_s.arg(percent);
    }

    // Saves the screenshot, then fails on every cut-off text and blurry picture of `screen`,
    // and in the dark look on light surfaces.
    void inspect(QWidget *screen, const QString &name)
    {
        QVERIFY(QTest::qWaitForWindowExposed(screen->window()));
        // A change of text size reaches the layouts of a screen over a few turns of the event
        // loop; what is still wrong once they have settled (or the wait gave up) is a fault.
        QStringList faults;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                faults = clippedWidgets(screen) + blurryPictures(screen);
                return faults.isEmpty();
            },
            2000));
        const QPixmap shot = screen->grab();
        QCOMPARE(shot.devicePixelRatio(), scale());
        QCOMPARE(shot.size(), screen->size() * scale());
        QVERIFY(shot.save(shots.filePath(shotName(name) + u".png"_s)));

        if (dark())
            faults += lightSurfaces(shot.toImage());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n  "_s).prepend(shotName(name) + u":\n  "_s)));
    }

    // Shows a dialog over the home frame, as the program opens it, and inspects it.
    void inspectDialog(QDialog *dialog, const QString &name)
    {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        inspect(dialog, name);
        dialog->close();
    }

    // Opens the dialog `make` builds at every text size and inspects it once `ready` (when
    // given) says it has what it loads.
    void inspectDialogAtEverySize(const std::function<QDialog *()> &make, const QString &name,
                                  const std::function<bool()> &ready = {})
    {
        for (int percent : textPercents) {
            Appearance::current().setTextPercent(percent);
            QDialog *dialog = make();
            if (ready)
                QTRY_VERIFY(ready());
            inspectDialog(dialog, name);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The shown destination at every text size, changed while it is on screen; `moreFaults`
    // (when given) is a further check of that screen's own.
    void inspectHomeAtEverySize(const QString &name, const std::function<QStringList()> &moreFaults = {})
    {
        for (int percent : textPercents) {
            Appearance::current().setTextPercent(percent);
            if (auto *list = home->currentPage()->findChild<QListView *>(u"briefList"_s)) {
                // The cards are measured again in batches; the last one is measured last.
                const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
                QTRY_VERIFY(list->visualRect(last).isValid());
            }
            inspect(home.get(), name);
            if (QTest::currentTestFailed())
                return;
            const QStringList faults = moreFaults ? moreFaults() : QStringList();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n  "_s).prepend(shotName(name) + u":\n  "_s)));
        }
    }

    void showHome(int index)
    {
        home->setSelectedIndex(index);
        if (auto *topics = qobject_cast<TopicPage *>(home->currentPage()))
            QTRY_VERIFY(!topics->isLoading() && !topics->topics().isEmpty());
        if (auto *settings = qobject_cast<SettingsPage *>(home->currentPage()))
            QTRY_VERIFY(!settings->isLoading() && settings->settings().has_value());
    }

private slots:
    void initTestCase()
    {
        const QString folder = qEnvironmentVariable("TIDEWELL_SCALING_SHOTS");
        QVERIFY2(!folder.isEmpty(), "TIDEWELL_SCALING_SHOTS names the screenshot folder");
        // The program's fonts and palette, in the look of this run.
        Theme::apply(*qApp);
        Appearance::current().setChoice(dark() ? Appearance::Choice::Dark : Appearance::Choice::Light);
        QVERIFY(QDir().mkpath(folder));
        shots.setPath(folder);
        // The screen the window and the dialogs size themselves against (the offscreen
        // platform's config file): 1080p, or 4K at 200 %.
        const QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(qRound(screen->geometry().width() * screen->devicePixelRatio()), scale() > 1.5 ? 3840 : 1920);

        backend = std::make_unique<BackendOnTestServer>();
        TestHttpServer &server = backend->server;
        server.on("GET", u"/topics"_s, ScriptedResponse::ok(topics));
        server.on("GET", u"/topics/presets"_s, ScriptedResponse::ok(presets));
        server.on("GET", u"/auth/me"_s, ScriptedResponse::ok(me));
        server.on("GET", u"/daily-brief/history"_s, ScriptedResponse::ok(history));
        server.on("GET", u"/search"_s,
                  ScriptedResponse::ok(QJsonObject{{"hits", searchHits()}, {"total", 45}, {"truncated", true}}));

        // The window opens at 1360 x 860 logical pixels (2040 x 1290 device pixels at 150 %); on a
        // smaller screen the user has it maximised.
        home = std::make_unique<HomeFrame>(
            backend->api, []() -> QCoro::Task<void> { co_return; }, [](const QString &) {}, nullptr);
        home->resize(QSize(1360, 860).boundedTo(screen->availableGeometry().size()));
        home->setState(sampleBrief(), BriefLoadState::Ready, QString());
        home->show();
        QVERIFY(QTest::qWaitForWindowExposed(home.get()));
    }

    void cleanupTestCase()
    {
        home.reset();
        backend.reset();
    }

    // The checks themselves: cut text, a child outside its parent and a 1x bitmap are faults;
    // text elided to its box is not.
    void checksFindCutText()
    {
        QWidget frame;
        frame.resize(300, 200);
        auto *cut = new QLabel(u"这一行文字比它的标签宽得多"_s, &frame);
        cut->setGeometry(0, 0, 60, 30);
        auto *wrapped = new QLabel(longTitle, &frame);
        wrapped->setWordWrap(true);
        wrapped->setGeometry(0, 40, 280, 20);
        auto *button = new QPushButton(u"一个很长的按钮文字"_s, &frame);
        button->setGeometry(0, 70, 50, 30);
        auto *outside = new QLabel(u"外"_s, &frame);
        outside->setGeometry(290, 190, 40, 40);
        auto *elided = new QLabel(&frame);
        elided->setGeometry(0, 110, 80, 30);
        elided->setText(elided->fontMetrics().elidedText(longTitle, Qt::ElideRight, 80));
        auto *picture = new QLabel(&frame);
        picture->setGeometry(100, 110, 30, 30);
        QPixmap bitmap(24, 24);
        bitmap.fill(Qt::red);
        picture->setPixmap(bitmap);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        const QStringList clipped = clippedWidgets(&frame);
        QCOMPARE(clipped.size(), 4);
        for (const QString &name : {u"这一行"_s, u"欧盟与多国"_s, u"一个很长"_s, u"\"外\""_s})
            QVERIFY2(clipped.join(u'\n').contains(name), qPrintable(name));
        QVERIFY(!clipped.join(u'\n').contains(u"…"_s));
        QCOMPARE(blurryPictures(&frame).size(), scale() > 1 ? 1 : 0);
    }

    void briefPage()
    {
        showHome(HomeFrame::kBriefIndex);
        auto *list = home->currentPage()->findChild<QListView *>();
        QVERIFY(list);
        QVERIFY(list->model()->rowCount() >= 4);
        // The cards are painted, not widgets: they have a check of their own.
        inspectHomeAtEverySize(u"brief"_s, [list] { return clippedBriefCards(list); });
    }

    void topicsPage()
    {
        showHome(HomeFrame::kTopicsIndex);
        inspectHomeAtEverySize(u"topics"_s);
    }

    void settingsPage()
    {
        showHome(HomeFrame::kSettingsIndex);
        inspectHomeAtEverySize(u"settings"_s);
    }

    void historyDialog()
    {
        HistoryDialog *dialog = nullptr;
        inspectDialogAtEverySize([&] { return dialog = new HistoryDialog(backend->api, std::nullopt, home.get()); },
                                 u"history"_s, [&] { return !dialog->isLoading() && dialog->summary().has_value(); });
    }

    void cloudSearchDialog()
    {
        CloudSearchDialog *dialog = nullptr;
        inspectDialogAtEverySize(
            [&] { return dialog = new CloudSearchDialog(backend->api, u"固态电池"_s, home.get()); }, u"cloud_search"_s,
            [&] { return !dialog->isLoading() && !dialog->shownHits().isEmpty(); });
    }

    void detailDialog()
    {
        inspectDialogAtEverySize([this] { return new ArticleDetailDialog(detailItem(), home.get()); }, u"detail"_s);
    }

    void signInDialog()
    {
        inspectDialog(new AuthDialog(backend->api, home.get()), u"sign_in"_s);
        auto *registration = new AuthDialog(backend->api, home.get());
        registration->toggleMode();
        inspectDialog(registration, u"register"_s);
    }

    void changePasswordDialog()
    {
        inspectDialog(new ChangePasswordDialog(backend->api, home.get()), u"change_password"_s);
    }

    void customTopicDialog() { inspectDialog(new CustomTopicDialog(home.get()), u"custom_topic"_s); }

    void confirmDialog()
    {
        inspectDialog(new ConfirmDialog(u"删除主题"_s,
                                        u"确定删除「固态电池与下一代储能技术路线追踪（含钠离子、锂硫、液流）」吗？"_s,
                                        u"删除"_s, home.get()),
                      u"confirm"_s);
    }

    void timePicker() { inspectDialog(new TimePickerDialog(QTime(21, 45), home.get()), u"time_picker"_s); }

    void welcomeTutorial()
    {
        auto *dialog = new WelcomeDialog(home.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        for (int slide = 0; slide < WelcomeDialog::slideCount; ++slide) {
            QCOMPARE(dialog->slideIndex(), slide);
            inspect(dialog, u"welcome_%1"_s.arg(slide + 1));
            if (QTest::currentTestFailed())
                break;
            if (slide + 1 < WelcomeDialog::slideCount)
                dialog->next();
        }
        dialog->close();
    }

    // Per-monitor DPI: moved to a monitor with twice the pixel ratio, the frame and the
    // tutorial over it draw their pictures again for that monitor.
    void picturesFollowTheMonitor()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QScreen *sharper = screens.at(1);
        auto *dialog = new WelcomeDialog(home.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        for (QWidget *window : {static_cast<QWidget *>(home.get()), static_cast<QWidget *>(dialog)}) {
            window->windowHandle()->setScreen(sharper);
            QTRY_COMPARE(window->devicePixelRatioF(), sharper->devicePixelRatio());
        }
        QCoreApplication::processEvents();
        const QStringList faults = blurryPictures(home.get()); // the dialog too: it is a child
        dialog->close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n  "_s).prepend(u"\n  "_s)));
    }
};

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
