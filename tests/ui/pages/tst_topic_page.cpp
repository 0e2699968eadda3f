#include "pages/topics/clamped_label.h"
#include "pages/topics/custom_topic_dialog.h"
#include "pages/topics/preset_chip.h"
#include "pages/topics/topic_card.h"
#include "pages/topics/topic_page.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"
#include "widgets/toggle_switch.h"

#include "backend_on_test_server.h"
#include "coro_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject topic(const QString &id, const QString &name, const QJsonValue &keywords = QJsonArray{},
                  bool preset = false, bool enabled = true, const QJsonValue &description = QJsonValue())
{
    return {{"id", id},
            {"name", name},
            {"keywords", keywords},
            {"is_preset", preset},
            {"enabled", enabled},
            {"description", description}};
}

QJsonObject preset(const QString &key, const QString &name)
{
    return {{"key", key}, {"name", name}, {"keywords", QJsonArray{"词"}}};
}

const QJsonArray someTopics{
    topic("t1", "半导体", QJsonArray{"芯片", "晶圆"}, true),
    topic("t2", "人工智能", QJsonArray{}, false, true, "大模型与算力"), // custom, named like a preset
    topic("t3", "固态电池", "不是数组", false, false),
};

const QJsonObject somePresets{{"presets", QJsonArray{preset("semiconductor", "半导体"), preset("ai", "人工智能"),
                                                     preset("ev", "新能源汽车"), preset("chips", "半导体")}},
                              {"subscribed_keys", QJsonArray{"semiconductor", "ai"}},
                              {"max_topics", 30.9}};

QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TopicPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<TopicPage> page;

    TestHttpServer &server() { return backend->server; }

    // Opens the page and waits for its first lists; false when they did not come.
    bool open()
    {
        page = std::make_unique<TopicPage>(backend->api);
        page->resize(900, 700);
        page->show();
        QSignalSpy redrawn(page.get(), &TopicPage::redrawn);
        while (page->isLoading()) {
            if (!redrawn.wait())
                return false;
        }
        return true;
    }
    // Runs an operation of the page to its end.
    void run(QCoro::Task<void> &&operation) { await(std::move(operation)); }

    QList<TopicCard *> cards() const
    {
        QList<TopicCard *> shown;
        for (TopicCard *card : page->findChildren<TopicCard *>())
            if (card->isVisibleTo(page.get()))
                shown.append(card);
        return shown;
    }
    QStringList chipNames() const
    {
        QStringList names;
        for (PresetChip *chip : page->findChildren<PresetChip *>())
            if (chip->isVisibleTo(page.get()))
                names.append(chip->text());
        return names;
    }
    QString message() const
    {
        MessageBar *bar = MessageBar::of(page.get());
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    template<typename D>
    D *dialog() const
    {
        for (D *found : page->findChildren<D *>())
            if (found->isVisible())
                return found;
        return nullptr;
    }

private slots:
    void init()
    {
        backend = std::make_unique<BackendOnTestServer>();
        server().on("GET", "/topics", ScriptedResponse::ok(someTopics));
        server().on("GET", "/topics/presets", ScriptedResponse::ok(somePresets));
    }

    void cleanup()
    {
        page.reset();
        backend.reset();
    }

    void showsTopicsAndThePresetsNotSubscribed()
    {
        QVERIFY(open());
        QCOMPARE(page->findChild<QLabel *>(u"topicCount"_s)->text(), u"已订阅 3 / 30"_s);

        const QList<TopicCard *> shown = cards();
        QCOMPARE(shown.size(), 3);
        QStringList subtitles;
        QList<bool> tags;
        for (TopicCard *card : shown) {
            subtitles.append(card->subtitle()->text());
            tags.append(card->findChild<QLabel *>(u"presetTag"_s)->isVisibleTo(card));
        }
        QCOMPARE(subtitles, (QStringList{u"芯片 · 晶圆"_s, u"大模型与算力"_s, u"无关键词"_s}));
        QCOMPARE(tags, (QList<bool>{true, false, false}));
        QCOMPARE(shown.at(2)->toggleSwitch()->isOn(), false);
        QCOMPARE(shown.at(2)->toggleSwitch()->accessibleName(), u"固态电池 已关闭"_s);
        QCOMPARE(shown.at(2)->deleteButton()->accessibleName(), u"删除 固态电池"_s);
        QCOMPARE(shown.at(2)->deleteButton()->toolTip(), u"删除"_s);

        // Both presets named like the preset topic go; a custom topic hides none.
        QCOMPARE(chipNames(), (QStringList{u"人工智能"_s, u"新能源汽车"_s}));
    }

    void loadAsksForBothAtOnceAndWaitsForBoth()
    {
        // The topics never answer: the presets are asked for all the same, and the page waits.
        server().forget("GET", "/topics");
        server().on("GET", "/topics", ScriptedResponse::with(ScriptedResponse::Action::HangBeforeHead));
        page = std::make_unique<TopicPage>(backend->api);
        page->show();
        QSignalSpy redrawn(page.get(), &TopicPage::redrawn);
        QTRY_COMPARE(server().requestsTo("GET", "/topics/presets").size(), 1);
        QCOMPARE(server().requestsTo("GET", "/topics").size(), 1);
        QVERIFY(!redrawn.wait(100)); // the presets' answer alone shows nothing
        QVERIFY(page->isLoading());
    }

    void aFailedLoadShowsItsTextFormAndKeepsTheLists()
    {
        QVERIFY(open());
        server().forget("GET", "/topics/presets");
        server().on("GET", "/topics/presets", ScriptedResponse::error(500, 5000, u"服务繁忙"_s));
        server().on("GET", "/topics/presets", ScriptedResponse::ok(somePresets));
        run(page->load());

        auto *failure = page->findChild<PlaceholderView *>(u"topicsError"_s);
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->heading(), u"订阅暂时没加载出来"_s);
        QCOMPARE(failure->message(), u"ApiException(500/5000): 服务繁忙"_s);
        QCOMPARE(page->topics().size(), 3);

        QSignalSpy redrawn(page.get(), &TopicPage::redrawn);
        QTest::mouseClick(page->findChild<QPushButton *>(u"topicsRetry"_s), Qt::LeftButton);
        QVERIFY(redrawn.wait());
        QVERIFY(!failure->isVisible());
        QCOMPARE(cards().size(), 3);
    }

    void aSwitchAsksAndShowsOnlyTheAnswer_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("saved") << ScriptedResponse::ok(topic("t1", "半导体", QJsonArray{"芯片"}, true, false)) << false
                               << QString();
        QTest::newRow("refused") << ScriptedResponse::error(409, 4090, u"稍后再试"_s) << true
                                 << u"保存失败：ApiException(409/4090): 稍后再试"_s;
    }

    void aSwitchAsksAndShowsOnlyTheAnswer()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        server().on("PATCH", "/topics/t1", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        QVERIFY(open());
        TopicCard *card = cards().at(0);
        QSignalSpy redrawn(page.get(), &TopicPage::redrawn);

        QTest::mouseClick(card->toggleSwitch(), Qt::LeftButton);
        // No change before the answer: a ring stands where the switch is.
        QVERIFY(page->busyKeys().contains(u"t1"_s));
        QVERIFY(!card->toggleSwitch()->isVisible());
        QVERIFY(card->findChild<ProgressRing *>(u"topicBusy"_s)->isVisible());
        QVERIFY(card->toggleSwitch()->isOn());

        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(server().answerHeld(0, answer));
        QVERIFY(redrawn.wait());
        QCOMPARE(server().requestsTo("PATCH", "/topics/t1").value(0).body, QByteArray(R"({"enabled":false})"));
        QVERIFY(page->busyKeys().isEmpty());
        QVERIFY(card->toggleSwitch()->isVisible());
        QCOMPARE(card->toggleSwitch()->isOn(), shown);
        QCOMPARE(page->topics().at(0).enabled(), shown);
        QCOMPARE(message(), text);
    }

    void aPresetChipSubscribesAndReloads_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("arrived"); // the topic is in the lists loaded after the request
        QTest::addColumn<int>("loads");
        QTest::addColumn<QString>("text");
        QTest::newRow("subscribed") << ScriptedResponse::ok(topic("t9", "新能源汽车", QJsonArray{}, true)) << true << 2
                                    << u"已订阅「新能源汽车」"_s;
        QTest::newRow("over the limit") << ScriptedResponse::error(400, 4001, u"订阅数已达上限"_s) << false << 1
                                        << u"订阅失败：ApiException(400/4001): 订阅数已达上限"_s;
        // The connection closes once the request is read: the reloaded list tells what happened.
        const ScriptedResponse dropped = ScriptedResponse::with(ScriptedResponse::Action::DropBeforeHead);
        QTest::newRow("answer lost, topic there") << dropped << true << 2 << u"已订阅「新能源汽车」"_s;
        QTest::newRow("answer lost, topic missing")
            << dropped << false << 2 << u"订阅失败：NetworkException: 连接在请求发出后中断，无法确认是否已生效"_s;
    }

    void aPresetChipSubscribesAndReloads()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, arrived);
        QFETCH(int, loads);
        QFETCH(QString, text);
        server().on("POST", "/topics", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        if (arrived) {
            QJsonArray after = someTopics;
            after.append(topic("t9", "新能源汽车", QJsonArray{}, true));
            server().on("GET", "/topics", ScriptedResponse::ok(after));
        }
        QVERIFY(open());
        PresetChip *chip = page->findChildren<PresetChip *>().at(1);
        QCOMPARE(chip->text(), u"新能源汽车"_s);

        QSignalSpy redrawn(page.get(), &TopicPage::redrawn);
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(chip->isBusy());
        QVERIFY(!chip->isEnabled());
        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(server().answerHeld(0, answer));
        QTRY_VERIFY(page->busyKeys().isEmpty());
        QCOMPARE(server().requestsTo("POST", "/topics").value(0).body, QByteArray(R"({"preset_key":"ev"})"));

        QCOMPARE(server().requestsTo("POST", "/topics").size(), 1);
        QCOMPARE(server().requestsTo("GET", "/topics").size(), loads);
        QCOMPARE(message(), text);
        QCOMPARE(chipNames().contains(u"新能源汽车"_s), !arrived);
    }

    void theCustomTopicDialogSplitsKeywords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keywords");
        QTest::newRow("commas of three kinds and spaces")
            << u" 固态电池，半固态、硫化物  锂 "_s << QStringList{"固态电池", "半固态", "硫化物", "锂"};
        QTest::newRow("duplicates stay") << u"锂,锂"_s << QStringList{"锂", "锂"};
        QTest::newRow("nothing") << QString() << QStringList{};
        QTest::newRow("only separators") << u" ,，、\t"_s << QStringList{};
    }

    void theCustomTopicDialogSplitsKeywords()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, keywords);
        QCOMPARE(CustomTopicDialog::splitKeywords(typed), keywords);
    }

    void addingACustomTopic_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("reloadedName"); // a topic the lists have after the request
        QTest::addColumn<QJsonObject>("sent"); // empty: nothing sent
        QTest::addColumn<QString>("text");
        const ScriptedResponse added = ScriptedResponse::ok(topic("t9", "固态电池"));
        const QJsonObject sent{{"name", "固态电池"}, {"keywords", QJsonArray{"半固态", "硫化物"}}};
        QTest::newRow("added") << u"  固态电池 "_s << true << added << u"固态电池"_s << sent << u"已添加「固态电池」"_s;
        QTest::newRow("a name of spaces")
            << u"   "_s << true << added << QString() << QJsonObject{} << u"主题名不能为空"_s;
        QTest::newRow("cancelled") << u"固态电池"_s << false << added << QString() << QJsonObject{} << QString();
        // The connection closes once the request is read: a new topic of the name in the
        // reloaded list decides.
        const ScriptedResponse dropped = ScriptedResponse::with(ScriptedResponse::Action::DropBeforeHead);
        const QJsonObject sentNew{{"name", "钠电池"}, {"keywords", QJsonArray{"半固态", "硫化物"}}};
        const QString lost = u"添加失败：NetworkException: 连接在请求发出后中断，无法确认是否已生效"_s;
        QTest::newRow("answer lost, topic there")
            << u"钠电池"_s << true << dropped << u"钠电池"_s << sentNew << u"已添加「钠电池」"_s;
        QTest::newRow("answer lost, another topic there")
            << u"钠电池"_s << true << dropped << u"钠电池 2"_s << sentNew << lost;
        QTest::newRow("answer lost, topic missing") << u"钠电池"_s << true << dropped << QString() << sentNew << lost;
        // The backend refuses a second topic of a name: the one shown before is not this one.
        QTest::newRow("answer lost, name shown before")
            << u"固态电池"_s << true << dropped << QString() << sent << lost;
    }

    void addingACustomTopic()
    {
        QFETCH(QString, name);
        QFETCH(bool, confirm);
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, reloadedName);
        QFETCH(QJsonObject, sent);
        QFETCH(QString, text);
        server().on("POST", "/topics", answer);
        if (!reloadedName.isEmpty()) {
            QJsonArray after = someTopics;
            after.append(topic("t9", reloadedName));
            server().on("GET", "/topics", ScriptedResponse::ok(after));
        }
        QVERIFY(open());
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));

        auto adding = page->addCustom();
        auto *asked = dialog<CustomTopicDialog>();
        QVERIFY(asked);
        QTRY_COMPARE(QApplication::focusWidget(), asked->findChild<QLineEdit *>(u"customTopicName"_s));
        static_cast<QLineEdit *>(QApplication::focusWidget())->setText(name);
        asked->findChild<QLineEdit *>(u"customTopicKeywords"_s)->setText(u"半固态，硫化物"_s);
        // Enter submits nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(asked->isVisible());
        QTest::mouseClick(asked->findChild<QPushButton *>(confirm ? u"customTopicAdd"_s : u"customTopicCancel"_s),
                          Qt::LeftButton);
        await(std::move(adding));

        const QList<RecordedRequest> posts = server().requestsTo("POST", "/topics");
        QCOMPARE(posts.isEmpty(), sent.isEmpty());
        if (!sent.isEmpty()) {
            QCOMPARE(bodyOf(posts.constFirst()), sent);
            // In this order: the name first.
            QCOMPARE(posts.constFirst().body,
                     R"({"name":")" + sent.value("name").toString().toUtf8() + R"(","keywords":["半固态","硫化物"]})");
            QCOMPARE(posts.size(), 1);
            QCOMPARE(server().requestsTo("GET", "/topics").size(), 2);
            QCOMPARE(cards().size(), reloadedName.isEmpty() ? 3 : 4);
        }
        QCOMPARE(message(), text);
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancelled") << false << ScriptedResponse::ok(QJsonValue())
                                   << QStringList{"半导体", "人工智能", "固态电池"} << QString();
        QTest::newRow("deleted") << true << ScriptedResponse::ok(QJsonValue()) << QStringList{"人工智能", "固态电池"}
                                 << u"已删除「半导体」"_s;
        QTest::newRow("refused") << true << ScriptedResponse::error(403, 4030, u"无权删除"_s)
                                 << QStringList{"半导体", "人工智能", "固态电池"}
                                 << u"删除失败：ApiException(403/4030): 无权删除"_s;
        // Deleted by an earlier try whose answer was lost: as good as deleted now.
        QTest::newRow("gone already") << true << ScriptedResponse::error(404, 4040, u"主题不存在"_s)
                                      << QStringList{"人工智能", "固态电池"} << u"已删除「半导体」"_s;
    }

    void deletingAsksFirst()
    {
        QFETCH(bool, confirm);
        QFETCH(ScriptedResponse, answer);
        QFETCH(QStringList, left);
        QFETCH(QString, text);
        server().on("DELETE", "/topics/t1", answer);
        QVERIFY(open());

        QTest::mouseClick(cards().at(0)->deleteButton(), Qt::LeftButton);
        auto *asked = dialog<ConfirmDialog>();
        QVERIFY(asked);
        QCOMPARE(asked->findChild<QLabel *>(u"confirmQuestion"_s)->text(), u"确定不再关注「半导体」吗？"_s);
        QSignalSpy redrawn(page.get(), &TopicPage::redrawn);
        QTest::mouseClick(asked->findChild<QPushButton *>(confirm ? u"confirmAccept"_s : u"confirmCancel"_s),
                          Qt::LeftButton);
        if (confirm)
            QTRY_VERIFY(page->busyKeys().isEmpty() && redrawn.size() >= 2);

        QStringList names;
        for (const TopicItem &shown : page->topics())
            names.append(shown.name());
        QCOMPARE(names, left);
        QCOMPARE(server().requestsTo("DELETE", "/topics/t1").size(), confirm ? 1 : 0);
        QCOMPARE(message(), text);
        // A deleted preset topic's chip comes back without asking the backend again (shown
        // once the event loop runs: a layout shows a new child that way).
        QTRY_COMPARE(chipNames().contains(u"半导体"_s), left.size() == 2);
        QCOMPARE(server().requestsTo("GET", "/topics/presets").size(), 1);
    }

    void answersAfterLeavingTheTabChangeNothing()
    {
        server().on("PATCH", "/topics/t1", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        QVERIFY(open());
        QWidget window;
        page->setParent(&window);
        window.show();
        auto toggling = page->toggle(TopicItem::fromJson(someTopics.at(0).toObject()), false);
        QTRY_COMPARE(server().heldCount(), 1);
        page.reset();
        // The answer comes after the page has gone.
        QVERIFY(server().answerHeld(0, ScriptedResponse::ok(topic("t1", "半导体", QJsonArray{}, true, false))));
        await(std::move(toggling));
        QCOMPARE(server().requestsTo("PATCH", "/topics/t1").size(), 1);
        QVERIFY(!MessageBar::of(&window));
    }
};

QTEST_MAIN(TopicPageTest)
#include "tst_topic_page.moc"
