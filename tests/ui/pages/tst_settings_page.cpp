#include "pages/settings/auth_dialog.h"
#include "pages/settings/preference_saver.h"
#include "pages/settings/settings_choice.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/settings_row.h"
#include "pages/settings/time_picker_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"

#include "backend_on_test_server.h"
#include "coro_test.h"
#include "versions_beside.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimeEdit>
#include <QtTest>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject me(const QJsonObject &changes = {})
{
    QJsonObject profile{{"email", "me@example.com"}, {"push_time", "09:05"}, {"timezone", "Asia/Tokyo"},
                        {"tts_voice", "中文男声"},   {"tts_speed", 1.5},     {"auth_provider", "password"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        profile.insert(it.key(), it.value());
    return profile;
}

// The backend's answer to a sign-in by e-mail; an empty `email` leaves the session without one.
ScriptedResponse emailSignIn(const QString &email)
{
    return ScriptedResponse::ok(
        QJsonObject{{"access_token", "email-token"}, {"user", QJsonObject{{"id", "u1"}, {"email", email}}}});
}

// Where the manifest of a newer build says it is.
QString newerDownload()
{
    return u"https://news.example/tidewell-"_s + VersionsBeside::newer() + u".exe"_s;
}

} // namespace

class SettingsPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<SettingsPage> page;
    int accountChanges = 0;
    int accountChangesEnded = 0;
    bool holdAccountChange = false;
    bool notificationAnswer = true;
    QStringList opened;

    TestHttpServer &server() { return backend->server; }

    // As the root does: signs in again (here simply as a device) and ends when that is done;
    // while holdAccountChange is set, only once accountChangeEnded is emitted.
    QCoro::Task<void> accountChanged()
    {
        ++accountChanges;
        if (holdAccountChange)
            co_await qCoro(this, &SettingsPageTest::accountChangeEnded);
        if (!backend->client.hasToken())
            backend->client.setToken(u"device-tok"_s);
        ++accountChangesEnded;
    }

signals:
    void accountChangeEnded();

private:
    // Opens the page and waits for its preferences; false when they did not come.
    bool open()
    {
        page = std::make_unique<SettingsPage>(
            backend->api, [this] { return accountChanged(); },
            SettingsPage::Desktop{{},
                                  [this](WindowsNotify::Done done) { done(notificationAnswer); },
                                  [this](const QString &url) {
                                      opened.append(url);
                                      return true;
                                  }});
        page->resize(900, 800);
        page->show();
        QSignalSpy redrawn(page.get(), &SettingsPage::redrawn);
        while (page->isLoading()) {
            if (!redrawn.wait())
                return false;
        }
        return true;
    }
    template<typename W>
    W *find(const QString &name) const
    {
        return page->findChild<W *>(name);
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
    QList<QJsonObject> savedBodies() const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : backend->server.requestsTo("PUT", "/auth/me/settings"))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

private slots:
    void init()
    {
        accountChanges = 0;
        accountChangesEnded = 0;
        holdAccountChange = false;
        notificationAnswer = true;
        opened.clear();
        backend = std::make_unique<BackendOnTestServer>();
        server().on("GET", "/auth/me", ScriptedResponse::ok(me()));
    }

    void cleanup()
    {
        page.reset();
        backend.reset();
    }

    void showsThePreferencesWithTheirFallbacks_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("slider");
        QTest::newRow("as stored") << me() << u"Asia/Tokyo"_s << u"中文男声"_s << u"1.5x"_s << 15;
        QTest::newRow("outside the lists, past the slider")
            << me({{"timezone", "Europe/Paris"}, {"tts_voice", ""}, {"tts_speed", 3}}) << u"Asia/Shanghai"_s
            << u"中文女声"_s << u"3.0x"_s << 20;
    }

    void showsThePreferencesWithTheirFallbacks()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, zone);
        QFETCH(QString, voice);
        QFETCH(QString, speed);
        QFETCH(int, slider);
        server().forget("GET", "/auth/me");
        server().on("GET", "/auth/me", ScriptedResponse::ok(stored));
        QVERIFY(open());
        QCOMPARE(find<SettingsRow>(u"pushTimeRow"_s)->value(), u"09:05"_s);
        QCOMPARE(find<SettingsRow>(u"pushTimeRow"_s)->accessibleName(), u"推送时间 每日推送日报的时间 09:05"_s);
        QCOMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->value(), zone);
        QCOMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->toolTip(), u"选择"_s);
        QCOMPARE(find<SettingsChoice>(u"voiceChoice"_s)->value(), voice);
        QCOMPARE(find<SettingsRow>(u"speedRow"_s)->value(), speed);
        QCOMPARE(find<QSlider>(u"speedSlider"_s)->value(), slider);
        QCOMPARE(find<SettingsRow>(u"checkUpdateRow"_s)->subtitle(), u"当前版本 "_s + VersionsBeside::running());

        // The fallback shown is saved once chosen; the stored value chosen again is nothing.
        emit find<SettingsChoice>(u"timezoneChoice"_s)->chosen(zone);
        emit find<SettingsChoice>(u"voiceChoice"_s)->chosen(voice);
        const bool fallback = zone == u"Asia/Shanghai";
        QCOMPARE(server().requestsTo("PUT", "/auth/me/settings").size(), 0);
        QTRY_COMPARE(savedBodies().size(), fallback ? 2 : 0);
        if (fallback)
            QCOMPARE(savedBodies().constFirst(), (QJsonObject{{"timezone", "Asia/Shanghai"}}));
    }

    // Waits until `count` saves are held at the server.
    bool savesHeld(qsizetype count)
    {
        QSignalSpy arrived(&server(), &TestHttpServer::requestReceived);
        while (server().heldCount() < count) {
            if (!arrived.wait())
                return false;
        }
        return true;
    }

    void oneSaveAtATimeAndChangesMadeMeanwhileGoOutTogether()
    {
        QVERIFY(open());
        server().on("PUT", "/auth/me/settings", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        page->save({.ttsVoice = u"英文女声"_s});
        QVERIFY(savesHeld(1));
        page->save({.timezone = u"UTC"_s});
        page->save({.pushTime = u"06:30"_s, .timezone = u"Europe/London"_s});
        // All three are on screen at once; only the first has gone out.
        QCOMPARE(find<SettingsChoice>(u"voiceChoice"_s)->value(), u"英文女声"_s);
        QCOMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->value(), u"Europe/London"_s);
        QCOMPARE(find<SettingsRow>(u"pushTimeRow"_s)->value(), u"06:30"_s);
        QCOMPARE(savedBodies().size(), 1);

        QVERIFY(server().answerHeld(0, ScriptedResponse::ok(me({{"tts_voice", "英文女声"}}))));
        QVERIFY(savesHeld(1));
        QCOMPARE(savedBodies().constLast(), (QJsonObject{{"push_time", "06:30"}, {"timezone", "Europe/London"}}));
        // While the second save runs, the first answer has not taken the waiting changes off screen.
        QCOMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->value(), u"Europe/London"_s);
        QVERIFY(server().answerHeld(
            0, ScriptedResponse::ok(
                   me({{"tts_voice", "英文女声"}, {"push_time", "06:30"}, {"timezone", "Europe/London"}}))));
        QSignalSpy answered(page->findChild<PreferenceSaver *>(), &PreferenceSaver::answered);
        QVERIFY(answered.wait());
        QVERIFY(!page->findChild<PreferenceSaver *>()->isSaving());
        QCOMPARE(savedBodies().size(), 2);
        QCOMPARE(page->settings()->timezone(), u"Europe/London"_s);
        QCOMPARE(message(), QString());
    }

    void aFailedSaveShowsWhatTheBackendHolds()
    {
        QVERIFY(open());
        server().on("PUT", "/auth/me/settings", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        page->save({.ttsVoice = u"英文男声"_s});
        QVERIFY(savesHeld(1));
        page->save({.timezone = u"UTC"_s});
        // The first fails: its voice goes back, the waiting time zone stays and goes out next.
        QVERIFY(server().answerHeld(0, ScriptedResponse::error(500, 5000, u"服务繁忙"_s)));
        QTRY_COMPARE(message(), u"保存失败：ApiException(500/5000): 服务繁忙"_s);
        QCOMPARE(find<SettingsChoice>(u"voiceChoice"_s)->value(), u"中文男声"_s);
        QCOMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->value(), u"UTC"_s);
        QVERIFY(savesHeld(1));
        QCOMPARE(savedBodies().constLast(), (QJsonObject{{"timezone", "UTC"}}));
        QVERIFY(server().answerHeld(0, ScriptedResponse::error(500, 5000, u"服务繁忙"_s)));
        QTRY_COMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->value(), u"Asia/Tokyo"_s);

        // A speed let go and refused goes back on the slider as well.
        QSlider *slider = find<QSlider>(u"speedSlider"_s);
        slider->setSliderDown(true);
        slider->setValue(8);
        slider->setSliderDown(false);
        QVERIFY(savesHeld(1));
        QCOMPARE(find<SettingsRow>(u"speedRow"_s)->value(), u"0.8x"_s);
        QVERIFY(server().answerHeld(0, ScriptedResponse::error(500, 5000, u"服务繁忙"_s)));
        QTRY_COMPARE(find<SettingsRow>(u"speedRow"_s)->value(), u"1.5x"_s);
        QCOMPARE(slider->value(), 15);
    }

    void aReloadDropsTheAnswersOfEarlierSaves()
    {
        QVERIFY(open());
        server().on("PUT", "/auth/me/settings", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        page->save({.ttsVoice = u"英文女声"_s});
        QVERIFY(savesHeld(1));
        // Another account's preferences arrive (after a sign-in, say) before the old save answers.
        server().forget("GET", "/auth/me");
        server().on("GET", "/auth/me",
                    ScriptedResponse::ok(me({{"email", "other@example.com"}, {"tts_voice", "英文男声"}})));
        await(page->load());
        QCOMPARE(page->settings()->ttsVoice(), u"英文男声"_s);
        QSignalSpy answered(page->findChild<PreferenceSaver *>(), &PreferenceSaver::answered);
        QVERIFY(server().answerHeld(0, ScriptedResponse::ok(me({{"tts_voice", "英文女声"}}))));
        QVERIFY(answered.wait());
        QCOMPARE(page->settings()->ttsVoice(), u"英文男声"_s);
        QCOMPARE(find<SettingsChoice>(u"voiceChoice"_s)->value(), u"英文男声"_s);
        QCOMPARE(page->settings()->email(), u"other@example.com"_s);
    }

    // A save still running at a reload is not for what is shown any more, yet it may still
    // reach the backend: a change made after the reload waits until it has ended, so that the
    // two cannot arrive the wrong way round.
    void aChangeAfterAReloadWaitsForTheOldSave()
    {
        QVERIFY(open());
        server().on("PUT", "/auth/me/settings", ScriptedResponse::with(ScriptedResponse::Action::Hold));
        server().on("GET", "/ping", ScriptedResponse::ok(QJsonValue()));
        qsizetype mostAtOnce = 0;
        const QMetaObject::Connection counting = connect(&server(), &TestHttpServer::requestReceived, this, [&] {
            mostAtOnce = std::max(mostAtOnce, server().heldCount());
        });
        const auto stopCounting = qScopeGuard([&] { disconnect(counting); });
        page->save({.ttsVoice = u"英文女声"_s});
        QVERIFY(savesHeld(1));
        server().forget("GET", "/auth/me");
        server().on("GET", "/auth/me", ScriptedResponse::ok(me({{"tts_voice", "英文男声"}})));
        await(page->load());

        page->save({.timezone = u"UTC"_s});
        QCOMPARE(page->settings()->timezone(), u"UTC"_s);
        // A request made after the change has been answered: one made for it would have arrived.
        await(backend->client.request("GET", "/ping"));
        QCOMPARE(savedBodies().size(), 1);

        // The old save ends (its answer is for the preferences before the reload), then the
        // change goes out.
        QVERIFY(server().answerHeld(0, ScriptedResponse::ok(me({{"tts_voice", "英文女声"}}))));
        QVERIFY(savesHeld(1));
        QCOMPARE(savedBodies(), (QList<QJsonObject>{{{"tts_voice", "英文女声"}}, {{"timezone", "UTC"}}}));
        QCOMPARE(find<SettingsChoice>(u"voiceChoice"_s)->value(), u"英文男声"_s);
        QCOMPARE(find<SettingsChoice>(u"timezoneChoice"_s)->value(), u"UTC"_s);
        QSignalSpy answered(page->findChild<PreferenceSaver *>(), &PreferenceSaver::answered);
        QVERIFY(server().answerHeld(0, ScriptedResponse::ok(me({{"tts_voice", "英文男声"}, {"timezone", "UTC"}}))));
        QVERIFY(answered.wait());
        QVERIFY(!page->findChild<PreferenceSaver *>()->isSaving());
        QCOMPARE(page->settings()->timezone(), u"UTC"_s);
        QCOMPARE(mostAtOnce, 1);
    }

    void theSpeedIsSavedWhenTheSliderIsLetGo()
    {
        QVERIFY(open());
        // The backend keeps what it is sent.
        server().setHandler([](const RecordedRequest &request) {
            return ScriptedResponse::ok(me({{"tts_speed", QJsonDocument::fromJson(request.body)["tts_speed"]}}));
        });
        QSlider *slider = find<QSlider>(u"speedSlider"_s);
        QSignalSpy redrawn(page.get(), &SettingsPage::redrawn);
        slider->setSliderDown(true);
        slider->setValue(16);
        slider->setValue(17);
        QCOMPARE(find<SettingsRow>(u"speedRow"_s)->value(), u"1.7x"_s);
        QVERIFY(server().requestsTo("PUT", "/auth/me/settings").isEmpty());
        slider->setSliderDown(false);
        QTRY_COMPARE(savedBodies(), QList<QJsonObject>({QJsonObject{{"tts_speed", 1.7}}}));
        QTRY_COMPARE(redrawn.size(), 2); // shown at once, then the answer

        // The keyboard: the key's release saves.
        slider->setFocus();
        QTest::keyPress(slider, Qt::Key_Left);
        QVERIFY(savedBodies().size() == 1);
        QTest::keyRelease(slider, Qt::Key_Left);
        QTRY_COMPARE(savedBodies().size(), 2);
        QCOMPARE(savedBodies().constLast(), (QJsonObject{{"tts_speed", 1.6}}));
        QTRY_COMPARE(redrawn.size(), 4);

        // The wheel has no release: a moment of rest saves.
        const QPointF centre = slider->rect().center();
        QWheelEvent wheel(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
        QCOMPARE(find<SettingsRow>(u"speedRow"_s)->value(), u"1.7x"_s);
        QCOMPARE(savedBodies().size(), 2);
        QTRY_COMPARE(savedBodies().size(), 3);
        QCOMPARE(savedBodies().constLast(), (QJsonObject{{"tts_speed", 1.7}}));
    }

    void thePickerOpensAtTheStoredTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QTime>("opens");
        QTest::newRow("two digits") << u"09:05"_s << QTime(9, 5);
        QTest::newRow("one digit each") << u"7:5"_s << QTime(7, 5);
        QTest::newRow("no colon") << u"0905"_s << QTime(8, 0);
        QTest::newRow("not numbers") << u"aa:bb"_s << QTime(8, 0);
    }

    void thePickerOpensAtTheStoredTime()
    {
        QFETCH(QString, stored);
        QFETCH(QTime, opens);
        QCOMPARE(SettingsPage::pickerTime(stored), opens);
    }

    void aPickedTimeIsSavedWithTwoDigits()
    {
        server().forget("GET", "/auth/me");
        server().on("GET", "/auth/me", ScriptedResponse::ok(me({{"push_time", "7:5"}})));
        server().on("PUT", "/auth/me/settings", ScriptedResponse::ok(me({{"push_time", "07:05"}})));
        QVERIFY(open());
        QTest::mouseClick(find<SettingsRow>(u"pushTimeRow"_s), Qt::LeftButton);
        auto *picker = dialog<TimePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->time(), QTime(7, 5));
        QTest::mouseClick(picker->findChild<QPushButton *>(u"timePickerConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(savedBodies(), QList<QJsonObject>({QJsonObject{{"push_time", "07:05"}}}));
    }

    void anUnauthorizedLoadIsRetriedOnceSilently_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        QTest::newRow("the retry works") << QList<ScriptedResponse>{ScriptedResponse::error(401, 4010, u"登录已过期"_s),
                                                                    ScriptedResponse::ok(me())}
                                         << 2 << QString();
        QTest::newRow("twice refused: the message only")
            << QList<ScriptedResponse>{ScriptedResponse::error(401, 4010, u"登录已过期"_s)} << 2 << u"登录已过期"_s;
        QTest::newRow("another failure: no retry")
            << QList<ScriptedResponse>{ScriptedResponse::error(500, 5000, u"服务繁忙"_s)} << 1 << u"服务繁忙"_s;
    }

    void anUnauthorizedLoadIsRetriedOnceSilently()
    {
        QFETCH(QList<ScriptedResponse>, answers);
        QFETCH(int, requests);
        QFETCH(QString, error);
        server().forget("GET", "/auth/me");
        for (const ScriptedResponse &answer : answers)
            server().on("GET", "/auth/me", answer);
        QVERIFY(open());
        QCOMPARE(server().requestsTo("GET", "/auth/me").size(), requests);
        QCOMPARE(page->error().value_or(QString()), error);
        auto *failure = find<PlaceholderView>(u"settingsError"_s);
        QCOMPARE(failure->isVisible(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(failure->heading(), u"偏好设置暂时没加载出来"_s);
    }

    void signingInReloadsTheRootThenThePage()
    {
        server().on("POST", "/auth/login", emailSignIn(QString()));
        QVERIFY(open());
        QCOMPARE(find<SettingsRow>(u"accountRow"_s)->accessibleName(),
                 u"设备账号（未登录） 登录后可跨端同步订阅、已读与偏好"_s);
        QVERIFY(!find<SettingsRow>(u"changePasswordRow"_s)->isVisible());

        QTest::mouseClick(find<QPushButton>(u"signIn"_s), Qt::LeftButton);
        auto *signIn = dialog<AuthDialog>();
        QVERIFY(signIn);
        signIn->findChild<QLineEdit *>(u"authEmail"_s)->setText(u"me@example.com"_s);
        signIn->findChild<QLineEdit *>(u"authPassword"_s)->setText(u"secret"_s);
        QTest::keyClick(signIn->findChild<QLineEdit *>(u"authPassword"_s), Qt::Key_Return);
        QTRY_COMPARE(message(), u"已登录，订阅、已读与偏好将跨端同步"_s);

        QCOMPARE(accountChanges, 1);
        QCOMPARE(server().requestsTo("GET", "/auth/me").size(), 2);
        QVERIFY(!page->isAccountBusy());
        QCOMPARE(find<SettingsRow>(u"accountRow"_s)->accessibleName(),
                 u"me@example.com 已登录 · 订阅、已读与偏好会跨端同步"_s);
        QVERIFY(find<SettingsRow>(u"changePasswordRow"_s)->isVisible());
        QCOMPARE(find<SettingsRow>(u"changePasswordRow"_s)->subtitle(), u"修改当前邮箱账号的登录密码"_s);
    }

    void signingOutAsksFirst()
    {
        server().on("POST", "/auth/login", emailSignIn(u"me@example.com"_s));
        server().on("POST", "/auth/logout", ScriptedResponse::ok(QJsonValue()));
        QVERIFY(!await(backend->api.login(u"me@example.com"_s, u"secret"_s)));
        QVERIFY(open());

        QTest::mouseClick(find<QPushButton>(u"signOut"_s), Qt::LeftButton);
        auto *confirm = dialog<ConfirmDialog>();
        QVERIFY(confirm);
        QTest::mouseClick(confirm->findChild<QPushButton *>(u"confirmCancel"_s), Qt::LeftButton);
        QVERIFY(backend->api.session());
        QCOMPARE(accountChanges, 0);

        QTest::mouseClick(find<QPushButton>(u"signOut"_s), Qt::LeftButton);
        confirm = dialog<ConfirmDialog>();
        holdAccountChange = true;
        QTest::mouseClick(confirm->findChild<QPushButton *>(u"confirmAccept"_s), Qt::LeftButton);
        // The session is gone at once; the card waits with a ring for the root's reload.
        QVERIFY(!backend->api.session());
        QVERIFY(page->isAccountBusy());
        QVERIFY(find<ProgressRing>(u"accountBusy"_s)->isVisible());
        QVERIFY(!find<QPushButton>(u"signOut"_s)->isVisible());
        emit accountChangeEnded();
        QTRY_COMPARE(message(), u"已退出登录"_s);
        QVERIFY(!backend->api.session());
        QCOMPARE(accountChanges, 1);
        QVERIFY(find<QPushButton>(u"signIn"_s)->isVisible());
        QVERIFY(!find<ProgressRing>(u"accountBusy"_s)->isVisible());
    }

    void leavingThePageWhileTheAccountChangesTouchesNothing_data()
    {
        QTest::addColumn<bool>("signIn");
        QTest::newRow("signing in") << true;
        QTest::newRow("signing out") << false;
    }

    // The root's reload after a sign-in or sign-out runs on when the tab is left meanwhile;
    // when it ends, nothing of the page is left to touch: no reload of its own, no message.
    void leavingThePageWhileTheAccountChangesTouchesNothing()
    {
        QFETCH(bool, signIn);
        server().on("POST", "/auth/login", emailSignIn(u"me@example.com"_s));
        server().on("POST", "/auth/logout", ScriptedResponse::ok(QJsonValue()));
        if (!signIn)
            QVERIFY(!await(backend->api.login(u"me@example.com"_s, u"secret"_s)));
        QVERIFY(open());
        QWidget window;
        page->setParent(&window);
        window.resize(900, 800);
        window.show();

        holdAccountChange = true;
        if (signIn) {
            QTest::mouseClick(find<QPushButton>(u"signIn"_s), Qt::LeftButton);
            auto *asked = dialog<AuthDialog>();
            QVERIFY(asked);
            asked->findChild<QLineEdit *>(u"authEmail"_s)->setText(u"me@example.com"_s);
            asked->findChild<QLineEdit *>(u"authPassword"_s)->setText(u"secret"_s);
            QTest::keyClick(asked->findChild<QLineEdit *>(u"authPassword"_s), Qt::Key_Return);
        } else {
            QTest::mouseClick(find<QPushButton>(u"signOut"_s), Qt::LeftButton);
            auto *confirm = dialog<ConfirmDialog>();
            QVERIFY(confirm);
            QTest::mouseClick(confirm->findChild<QPushButton *>(u"confirmAccept"_s), Qt::LeftButton);
        }
        QTRY_COMPARE(accountChanges, 1);
        QVERIFY(page->isAccountBusy());

        page.reset();
        emit accountChangeEnded();
        QTRY_COMPARE(accountChangesEnded, 1);
        QCOMPARE(server().requestsTo("GET", "/auth/me").size(), 1);
        QVERIFY(!MessageBar::of(&window) || !MessageBar::of(&window)->isVisible());
    }

    void aProviderWithoutPasswordsExplainsInstead()
    {
        server().forget("GET", "/auth/me");
        server().on("GET", "/auth/me", ScriptedResponse::ok(me({{"auth_provider", "huawei"}})));
        server().on("POST", "/auth/login", emailSignIn(QString()));
        QVERIFY(!await(backend->api.login(QString(), u"secret"_s)));
        QVERIFY(open());
        // No e-mail in the session: the profile's.
        QVERIFY(find<SettingsRow>(u"accountRow"_s)->accessibleName().startsWith(u"me@example.com "_s));
        auto *row = find<SettingsRow>(u"changePasswordRow"_s);
        QCOMPARE(row->subtitle(), u"华为账号不支持修改密码"_s);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(message(), u"华为账号不支持修改密码，请使用华为账号体系"_s);
    }

    void theUpdateCheckSaysWhatItFound_data()
    {
        QTest::addColumn<ScriptedResponse>("manifest");
        QTest::addColumn<QString>("dialogText"); // empty: no dialog
        QTest::addColumn<QString>("text");
        const auto manifest = [](const QJsonObject &json) {
            return ScriptedResponse::raw(200, QJsonDocument(json).toJson());
        };
        const QString newer = VersionsBeside::newer();
        QTest::newRow("newer, with notes")
            << manifest({{"version", newer}, {"url", newerDownload()}, {"notes", "更快的启动"}})
            << u"更快的启动\n\n是否打开下载页面？\n下载地址：news.example"_s << QString();
        QTest::newRow("newer, without notes") << manifest({{"version", newer}, {"url", newerDownload()}})
                                              << u"是否打开下载页面？\n下载地址：news.example"_s << QString();
        QTest::newRow("the same") << manifest(
            {{"version", VersionsBeside::running()}, {"url", "https://news.example/t.exe"}})
                                  << QString() << u"已是最新版本"_s;
        QTest::newRow("no manifest") << ScriptedResponse::raw(404, "missing") << QString()
                                     << u"更新清单不可用（HTTP 404）"_s;
    }

    void theUpdateCheckSaysWhatItFound()
    {
        QFETCH(ScriptedResponse, manifest);
        QFETCH(QString, dialogText);
        QFETCH(QString, text);
        server().onOrigin("GET", "/download/windows-version.json", manifest);
        QVERIFY(open());
        QTest::mouseClick(find<SettingsRow>(u"checkUpdateRow"_s), Qt::LeftButton);
        if (dialogText.isEmpty()) {
            QTRY_COMPARE(message(), text);
            QVERIFY(!dialog<ConfirmDialog>());
            return;
        }
        QTRY_VERIFY(dialog<ConfirmDialog>());
        auto *found = dialog<ConfirmDialog>();
        QCOMPARE(found->windowTitle(), u"发现新版本 "_s + VersionsBeside::newer());
        QCOMPARE(found->findChild<QLabel *>(u"confirmQuestion"_s)->text(), dialogText);
        QCOMPARE(found->findChild<QPushButton *>(u"confirmCancel"_s)->text(), u"稍后"_s);
        QTest::mouseClick(found->findChild<QPushButton *>(u"confirmAccept"_s), Qt::LeftButton);
        QCOMPARE(opened, QStringList{newerDownload()});
    }

    void theTestNotificationSaysWhetherItWentOut_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("text");
        QTest::newRow("sent") << true << u"已发送系统通知"_s;
        QTest::newRow("no notification service") << false << u"通知发送失败"_s;
    }

    void theTestNotificationSaysWhetherItWentOut()
    {
        QFETCH(bool, sent);
        QFETCH(QString, text);
        notificationAnswer = sent;
        QVERIFY(open());
        QTest::mouseClick(find<SettingsRow>(u"testNotificationRow"_s), Qt::LeftButton);
        QTRY_COMPARE(message(), text);
    }
};

QTEST_MAIN(SettingsPageTest)
#include "tst_settings_page.moc"
