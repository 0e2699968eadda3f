// Reading aloud on the real brief page, offscreen, with a fake speaker: the cards' 朗读 action
// by mouse, key and screen reader, 朗读全部, the player bar, the mark, the detail dialog's
// buttons, and the page telling the player which day it shows.
#include "api/api_client.h"
#include "api/backend_api.h"
#include "dialogs/article_detail/article_detail_dialog.h"
#include "pages/brief/brief_card_layout.h"
#include "pages/brief/brief_card_tile.h"
#include "pages/brief/brief_item_role.h"
#include "pages/brief/brief_list_view.h"
#include "pages/brief/brief_page.h"
#include "pages/brief/brief_read_aloud.h"
#include "pages/brief/read_aloud_bar.h"
#include "pages/brief/read_aloud_player.h"
#include "style/theme.h"

#include "fake_speaker.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> noRefresh()
{
    co_return;
}

DailyBrief briefOf(const QString &date, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"id", u"i%1"_s.arg(i)},
                                 {"title", u"第 %1 条的标题"_s.arg(i)},
                                 {"summary", u"第 %1 条的摘要，内容足够长。"_s.arg(i)},
                                 {"source_language", i == 0 ? "en" : "zh"},
                                 {"has_translation", i == 0},
                                 {"title_zh", u"第 %1 条的标题"_s.arg(i)}});
    return DailyBrief::fromJson(
        QJsonObject{{"brief_date", date}, {"sections", QJsonArray{QJsonObject{{"items", items}}}}});
}

// The page as the frame shows it, reading through a fake speaker that the test drives.
struct Rig
{
    explicit Rig(Speaker::Status status = Speaker::Status::Ready,
                 std::vector<Speaker::Voice> voices = FakeSpeaker::someVoices())
    {
        auto owned = std::make_unique<FakeSpeaker>(status, std::move(voices));
        speaker = owned.get();
        player = std::make_unique<ReadAloudPlayer>(
            std::move(owned),
            [] {
                return std::optional(ReadAloudPlayer::Preferences{u"中文女声"_s, 1.0});
            },
            nullptr);
        page.setToday(briefOf(u"2026-05-01"_s, 12), BriefLoadState::Ready, QString());
        page.setReadAloud(*player);
        page.resize(1000, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        list = page.findChild<BriefListView *>(u"briefList"_s);
        bar = page.findChild<ReadAloudBar *>(u"readAloudBar"_s);
        readAll = page.findChild<QPushButton *>(u"readAllAloud"_s);
    }

    // The centre of the card's 朗读 action in the list's viewport.
    QPoint actionOf(int row) const
    {
        const QModelIndex index = list->model()->index(row, 0);
        const QRect rect = list->visualRect(index);
        const BriefItem *item = index.data(BriefItemRole).value<const BriefItem *>();
        const BriefCardLayout layout(BriefCardContent(*item), rect.width(), BriefCardFonts(list->font()),
                                     list->tile()->action().label);
        return rect.topLeft() + layout.actionRect().center();
    }
    QAccessibleActionInterface *rowActions(int row) const
    {
        return QAccessible::queryAccessibleInterface(list)->child(row)->actionInterface();
    }
    QString title() const { return bar->findChild<QLabel *>(u"readAloudTitle"_s)->text(); }
    QToolButton *button(const QString &name) const { return bar->findChild<QToolButton *>(name); }

    QTemporaryDir dataDir;
    ApiClient client{u"http://127.0.0.1:9/api/v1"_s, std::chrono::seconds(1)};
    BackendApi api{client, DeviceAccountSettings{}, dataDir.path()};
    FakeSpeaker *speaker = nullptr;
    std::unique_ptr<ReadAloudPlayer> player;
    BriefPage page{api, noRefresh, [](const QString &) {}};
    BriefListView *list = nullptr;
    ReadAloudBar *bar = nullptr;
    QPushButton *readAll = nullptr;
};

} // namespace

class BriefReadAloudTest final : public QObject
{
    Q_OBJECT

private slots:
    void cardActionReadsThatCardWithoutOpeningIt();
    void keyAndScreenReaderActionReadTheCurrentCard();
    void readAllShowsTheBarWithoutTakingTheFocus();
    void barButtonsAreNamedAndControlThePlayer();
    void escapeInTheBarStopsAndGivesTheFocusBack();
    void theCardBeingReadIsMarkedAndKeptInView();
    void withoutAnEngineEverythingStaysDisabledAndSaysWhy();
    void detailDialogReadsTheItemOrItsOriginal();
    void anotherDayStopsASameDayRefreshGoesOn();
    void movingThroughTheListWithAScreenReaderPauses();
};

void BriefReadAloudTest::cardActionReadsThatCardWithoutOpeningIt()
{
    Rig rig;
    const QPoint action = rig.actionOf(2);
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, Qt::NoModifier, action);
    QCOMPARE(rig.player->mode(), ReadAloudPlayer::Mode::OneCard);
    QCOMPARE(rig.player->currentCard()->id(), u"i1"_s);
    QCOMPARE(rig.speaker->saidTexts().value(0), u"第 1 条的标题"_s);
    QVERIFY(!rig.page.findChild<ArticleDetailDialog *>()); // the card did not open
    QVERIFY(!rig.list->currentIndex().isValid()); // nor become current

    // Beside the action, the card opens as before.
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, Qt::NoModifier, action - QPoint(300, 0));
    QTRY_VERIFY(rig.page.findChild<ArticleDetailDialog *>());
}

void BriefReadAloudTest::keyAndScreenReaderActionReadTheCurrentCard()
{
    Rig rig;
    rig.list->setFocus();
    rig.list->setCurrentIndex(rig.list->model()->index(3, 0));
    QTest::keyClick(rig.list, Qt::Key_R);
    QCOMPARE(rig.player->currentCard()->id(), u"i2"_s);
    QVERIFY(!rig.page.findChild<ArticleDetailDialog *>());

    QAccessibleActionInterface *actions = rig.rowActions(5);
    QVERIFY(actions->actionNames().contains(u"朗读"_s));
    QCOMPARE(actions->keyBindingsForAction(u"朗读"_s), QStringList{u"R"_s});
    actions->doAction(u"朗读"_s);
    QCOMPARE(rig.player->currentCard()->id(), u"i4"_s);
    QCOMPARE(rig.list->currentIndex().row(), 3); // the screen reader's action moves nothing
    QVERIFY(rig.list->hasFocus());
    // The header row offers no such action.
    QVERIFY(!rig.rowActions(0)->actionNames().contains(u"朗读"_s));
}

void BriefReadAloudTest::readAllShowsTheBarWithoutTakingTheFocus()
{
    Rig rig;
    QVERIFY(!rig.bar->isVisible());
    auto *filter = rig.page.findChild<QLineEdit *>();
    filter->setFocus();
    QVERIFY(rig.readAll->isEnabled());
    rig.readAll->click();
    QVERIFY(rig.bar->isVisible());
    QCOMPARE(rig.title(), u"第 0 条的标题"_s);
    QCOMPARE(rig.player->mode(), ReadAloudPlayer::Mode::AllCards);
    QCOMPARE(rig.bar->findChild<QLabel *>(u"readAloudPosition"_s)->text(), u"第 1 / 12 条"_s);
    QCOMPARE(QApplication::focusWidget(), filter);
    QCOMPARE(rig.button(u"readAloudSpeed"_s)->text(), u"1.0x"_s);
    QCOMPARE(rig.title(), u"第 0 条的标题"_s);
    QCOMPARE(rig.bar->findChild<QLabel *>(u"readAloudTitle"_s)->toolTip(), u"音色：中文女声（zh-female）"_s);
}

void BriefReadAloudTest::barButtonsAreNamedAndControlThePlayer()
{
    Rig rig;
    rig.readAll->click();
    for (QToolButton *button : rig.bar->findChildren<QToolButton *>()) {
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        if (button->objectName() != u"readAloudSpeed"_s)
            QCOMPARE(button->accessibleName(), button->toolTip());
    }
    QToolButton *playPause = rig.button(u"readAloudPlayPause"_s);
    QCOMPARE(playPause->toolTip(), u"暂停 (Ctrl+Shift+空格)"_s);
    playPause->click();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Paused);
    QCOMPARE(playPause->accessibleName(), u"继续 (Ctrl+Shift+空格)"_s);
    QCOMPARE(rig.title(), u"已暂停：第 0 条的标题"_s);
    playPause->click();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);

    rig.button(u"readAloudNext"_s)->click();
    QCOMPARE(rig.title(), u"第 1 条的标题"_s);
    rig.button(u"readAloudPrevious"_s)->click();
    QCOMPARE(rig.title(), u"第 0 条的标题"_s);
    rig.button(u"readAloudStop"_s)->click();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(!rig.bar->isVisible());
}

void BriefReadAloudTest::escapeInTheBarStopsAndGivesTheFocusBack()
{
    Rig rig;
    rig.readAll->click();
    rig.button(u"readAloudNext"_s)->setFocus();
    QTest::keyClick(rig.button(u"readAloudNext"_s), Qt::Key_Escape);
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(!rig.bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), rig.list);
}

void BriefReadAloudTest::theCardBeingReadIsMarkedAndKeptInView()
{
    Rig rig;
    rig.readAll->click();
    QCOMPARE(rig.list->tile()->markedItem(), u"i0"_s);
    for (int i = 0; i < 10; ++i)
        rig.player->next();
    QCOMPARE(rig.list->tile()->markedItem(), u"i10"_s);
    const QRect card = rig.list->visualRect(rig.list->model()->index(11, 0));
    QVERIFY(rig.list->verticalScrollBar()->value() > 0);
    QVERIFY2(rig.list->viewport()->rect().intersects(card), "the card being read is out of view");
    QVERIFY(!rig.list->currentIndex().isValid());
    rig.player->stop();
    QCOMPARE(rig.list->tile()->markedItem(), QString());
}

void BriefReadAloudTest::withoutAnEngineEverythingStaysDisabledAndSaysWhy()
{
    Rig rig(Speaker::Status::NoEngine, {});
    const QString why = u"朗读不可用：未找到语音引擎（请安装 speech-dispatcher 和 espeak-ng）"_s;
    QVERIFY(!rig.readAll->isEnabled());
    QCOMPARE(rig.readAll->toolTip(), why);
    QVERIFY(!rig.list->tile()->action().enabled);
    QCOMPARE(rig.list->tile()->action().tooltip, why);
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, Qt::NoModifier, rig.actionOf(1));
    rig.list->setFocus();
    rig.list->setCurrentIndex(rig.list->model()->index(1, 0));
    QTest::keyClick(rig.list, Qt::Key_R);
    QVERIFY(!rig.rowActions(1)->actionNames().contains(u"朗读"_s));
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(rig.speaker->said().empty());
    QVERIFY(!rig.page.findChild<ArticleDetailDialog *>()); // a disabled action still is no way in

    // The engine starting late (speech-dispatcher installed meanwhile, say) enables them.
    rig.speaker->becomes(Speaker::Status::Ready);
    QVERIFY(rig.readAll->isEnabled());
    QVERIFY(rig.list->tile()->action().enabled);
}

void BriefReadAloudTest::detailDialogReadsTheItemOrItsOriginal()
{
    Rig rig(Speaker::Status::Ready, {{"zh-female", "zh-CN", Speaker::Gender::Female}});
    rig.list->setFocus();
    rig.list->setCurrentIndex(rig.list->model()->index(1, 0));
    QTest::keyClick(rig.list, Qt::Key_Return);
    ArticleDetailDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = rig.page.findChild<ArticleDetailDialog *>()));
    auto *read = dialog->findChild<QPushButton *>(u"readAloud"_s);
    auto *original = dialog->findChild<QPushButton *>(u"readOriginalAloud"_s);
    QVERIFY(read && original); // the first item is translated
    QVERIFY(read->isEnabled());
    // No English voice: the original cannot be read, and the button says why.
    QVERIFY(!original->isEnabled());
    QCOMPARE(original->toolTip(), u"朗读不可用：未找到英文语音（请安装 espeak-ng）"_s);
    read->click();
    QCOMPARE(rig.player->mode(), ReadAloudPlayer::Mode::OneCard);
    QCOMPARE(rig.player->currentCard()->id(), u"i0"_s);
    QVERIFY(rig.player->hasNext()); // its neighbours are a step away
}

void BriefReadAloudTest::anotherDayStopsASameDayRefreshGoesOn()
{
    Rig rig;
    rig.readAll->click();
    rig.player->next();
    rig.page.setToday(briefOf(u"2026-05-01"_s, 14), BriefLoadState::Ready, QString());
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    QCOMPARE(rig.player->currentCard()->id(), u"i1"_s);
    QCOMPARE(rig.player->cardCount(), 14);

    rig.page.setToday(briefOf(u"2026-05-02"_s, 14), BriefLoadState::Ready, QString());
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(!rig.bar->isVisible());
}

void BriefReadAloudTest::movingThroughTheListWithAScreenReaderPauses()
{
    Rig rig;
    rig.list->setFocus();
    rig.readAll->click();
    QTest::keyClick(rig.list, Qt::Key_Down); // without a screen reader, reading goes on
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    bool screenReader = true;
    rig.page.readAloud()->setScreenReaderProbe([&screenReader] { return screenReader; });
    QTest::keyClick(rig.list, Qt::Key_Down);
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Paused);
    // Resumed from the keyboard, it goes on while the reader stays put.
    rig.player->togglePause();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
}

QTEST_MAIN(BriefReadAloudTest)
#include "tst_brief_read_aloud.moc"
