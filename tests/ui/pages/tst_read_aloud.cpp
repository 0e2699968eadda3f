// What is read of a card and how the player walks through a brief, against a fake speaker.
#include "pages/brief/read_aloud_player.h"
#include "pages/brief/read_aloud_script.h"
#include "pages/brief/voice_choice.h"

#include "fake_speaker.h"

#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

BriefItem card(const QString &id, const QString &title, const QString &summary = {}, const QStringList &keyPoints = {})
{
    return BriefItem().copyWith({.id = id, .title = title, .summary = summary, .keyPoints = keyPoints});
}

QList<BriefItem> threeCards()
{
    return {card(u"a"_s, u"第一条标题"_s, u"第一条摘要。"_s), card(u"b"_s, u"第二条标题"_s, u"第二条摘要。"_s),
            card(u"c"_s, u"第三条标题"_s, u"第三条摘要。"_s)};
}

// A player on a fake speaker whose preferences the test sets; no pause between cards.
struct Rig
{
    explicit Rig(Speaker::Status status = Speaker::Status::Ready,
                 std::vector<Speaker::Voice> voices = FakeSpeaker::someVoices())
    {
        auto owned = std::make_unique<FakeSpeaker>(status, std::move(voices));
        speaker = owned.get();
        player = std::make_unique<ReadAloudPlayer>(
            std::move(owned), [this] { return preferences; }, nullptr);
        player->setCardGap(0);
    }

    // Ends every piece of the card being read; the player then goes on as it would.
    void finishCard()
    {
        const int index = player->currentIndex();
        while (player->isActive() && player->currentIndex() == index && speaker->finishCurrent()) {}
    }

    FakeSpeaker *speaker = nullptr;
    std::optional<ReadAloudPlayer::Preferences> preferences = ReadAloudPlayer::Preferences{u"中文女声"_s, 1.0};
    std::unique_ptr<ReadAloudPlayer> player;
};

// Tells a waiting load that its answer is in (a public signal: QCoro cannot await Qt's private ones
// cleanly).
class Answer final : public QObject
{
    Q_OBJECT

signals:
    void given();
};

} // namespace

class ReadAloudTest final : public QObject
{
    Q_OBJECT

private slots:
    void cardIsReadAsShownInPieces();
    void badgesAreReadAsWordsOnce_data();
    void badgesAreReadAsWordsOnce();
    void addressesAreNeverRead_data();
    void addressesAreNeverRead();
    void textIsCutIntoSentences_data();
    void textIsCutIntoSentences();
    void originalIsTheTextAsReceived();

    void voiceIsChosenByLanguageAndGender_data();
    void voiceIsChosenByLanguageAndGender();
    void speedMapsOntoTheEngineRate();

    void readAllReadsEveryCardInOrderWithAPause();
    void oneCardStopsAtItsEnd();
    void pauseResumeNextPreviousAndStop();
    void speedAndVoiceChangesApplyToTheNextPiece();
    void anotherDayStopsTheReading();
    void aRefreshOfTheSameDayGoesOn();
    void aRefreshWithoutTheCardGoesOnWithTheNextOneLeft();
    void withoutAnEngineReadingIsDisabledAndSaysWhy();
    void aReadingAskedForWhileTheEngineStartsWaitsForIt();
    void preferencesAreLoadedOnceBeforeTheFirstPiece();
    void aFailedPieceWaitsForTheUser();
};

void ReadAloudTest::cardIsReadAsShownInPieces()
{
    const BriefItem item = BriefItem().copyWith({
        .title = u"Battery prices fall"_s,
        .summary = u"Prices fell."_s,
        .keyPoints = QStringList{u"point"_s},
        .verificationStatus = u"verified"_s,
        .isImportant = true,
        .sourceLanguage = u"en"_s,
        .hasTranslation = true,
        .titleZh = u"电池价格下降"_s,
        .summaryZh = u"电池价格连续三个月下降。储能需求随之上升！"_s,
        .keyPointsZh = QStringList{u"碳酸锂价格回落"_s, u"储能装机量同比增长一倍"_s},
    });
    // Chinese text only, title first, the badges once, no impact and no sources.
    QCOMPARE(ReadAloudScript::card(item),
             (QStringList{u"电池价格下降"_s, u"重要，已核实，多信源。"_s, u"电池价格连续三个月下降。"_s,
                          u"储能需求随之上升！"_s, u"碳酸锂价格回落"_s, u"储能装机量同比增长一倍"_s}));
}

void ReadAloudTest::badgesAreReadAsWordsOnce_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("important");
    QTest::addColumn<QString>("words");
    QTest::newRow("important, verified") << u"verified"_s << true << u"重要，已核实，多信源。"_s;
    QTest::newRow("single source") << u"single_source"_s << false << u"单信源，待复核。"_s;
    QTest::newRow("suspicious") << u"suspicious"_s << false << u"存疑。"_s;
    QTest::newRow("pending") << u"pending"_s << false << u"待确认。"_s;
    QTest::newRow("unknown status, capital V") << u"Verified"_s << true << u"重要，待确认。"_s;
}

void ReadAloudTest::badgesAreReadAsWordsOnce()
{
    QFETCH(QString, status);
    QFETCH(bool, important);
    QFETCH(QString, words);
    const BriefItem item = card(u"x"_s, u"标题"_s).copyWith({.verificationStatus = status, .isImportant = important});
    QCOMPARE(ReadAloudScript::badgeWords(item), words);
    QCOMPARE(ReadAloudScript::card(item).count(words), 1);
}

void ReadAloudTest::addressesAreNeverRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("https with path and query")
        << u"详情见 https://example.com/a/b?c=1&d=2 的公告。"_s << QStringList{u"详情见  的公告。"_s};
    QTest::newRow("http before Chinese full stop")
        << u"原文：http://news.example.cn/x.html。下一句话。"_s << QStringList{u"原文：。下一句话。"_s};
    QTest::newRow("www without scheme") << u"访问 www.example.org 获取更多信息"_s
                                        << QStringList{u"访问  获取更多信息"_s};
    QTest::newRow("address alone") << u"https://example.com"_s << QStringList{};
    QTest::newRow("in brackets") << u"据报道（https://a.cn/p）。"_s << QStringList{u"据报道（）。"_s};
}

void ReadAloudTest::addressesAreNeverRead()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(ReadAloudScript::pieces(text), pieces);
    // Anywhere on a card.
    const QString script = ReadAloudScript::card(card(u"x"_s, text + u"标题"_s, text, {text})).join(QLatin1Char('|'));
    QVERIFY2(!script.contains(u"http"_s) && !script.contains(u"www."_s) && !script.contains(u"example"_s),
             qPrintable(script));
}

void ReadAloudTest::textIsCutIntoSentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("Chinese sentence ends")
        << u"第一句话说完。第二句话说完！第三句话说完？第四句话说完；"_s
        << QStringList{u"第一句话说完。"_s, u"第二句话说完！"_s, u"第三句话说完？"_s, u"第四句话说完；"_s};
    QTest::newRow("decimals stay whole") << u"销量增长3.5%，创新高。"_s << QStringList{u"销量增长3.5%，创新高。"_s};
    QTest::newRow("English sentences") << u"Prices fell. Demand rose!"_s
                                       << QStringList{u"Prices fell."_s, u"Demand rose!"_s};
    QTest::newRow("line breaks") << u"第一行的内容\n第二行的内容"_s
                                 << QStringList{u"第一行的内容"_s, u"第二行的内容"_s};
    QTest::newRow("short bits join the next")
        << u"是。好。这是一句完整的话。"_s << QStringList{u"是。好。这是一句完整的话。"_s};
    QTest::newRow("a short last bit joins the one before")
        << u"这是一句完整的话。好。"_s << QStringList{u"这是一句完整的话。好。"_s};
    QTest::newRow("punctuation only is dropped") << u"。。！"_s << QStringList{};
    const QString clause = u"这是一个相当长的分句内容，"_s; // 13 characters
    QTest::newRow("a long sentence is cut at commas")
        << clause.repeated(20) + u"结尾。"_s
        << QStringList{clause.repeated(9), clause.repeated(9), clause.repeated(2) + u"结尾。"_s};
}

void ReadAloudTest::textIsCutIntoSentences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(ReadAloudScript::pieces(text), pieces);
}

void ReadAloudTest::originalIsTheTextAsReceived()
{
    const BriefItem item = card(u"x"_s, u"Battery prices fall"_s, u"Prices fell. Demand rose."_s, {u"Lithium down"_s})
                               .copyWith({.sourceLanguage = u"en"_s,
                                          .hasTranslation = true,
                                          .titleZh = u"电池价格下降"_s,
                                          .summaryZh = u"价格下降。"_s});
    QCOMPARE(ReadAloudScript::original(item),
             (QStringList{u"Battery prices fall"_s, u"Prices fell."_s, u"Demand rose."_s, u"Lithium down"_s}));
}

void ReadAloudTest::voiceIsChosenByLanguageAndGender_data()
{
    using V = Speaker::Voice;
    using G = Speaker::Gender;
    QTest::addColumn<std::vector<V>>("voices");
    QTest::addColumn<QString>("synced");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("note");
    const std::vector<V> all = FakeSpeaker::someVoices();
    QTest::newRow("中文女声") << all << u"中文女声"_s << u"zh"_s << u"zh-female"_s << u"音色：中文女声（zh-female）"_s;
    QTest::newRow("中文男声") << all << u"中文男声"_s << u"zh"_s << u"zh-male"_s << u"音色：中文男声（zh-male）"_s;
    QTest::newRow("empty counts as 中文女声")
        << all << QString() << u"zh"_s << u"zh-female"_s << u"音色：中文女声（zh-female）"_s;
    QTest::newRow("英文男声 for the English original")
        << all << u"英文男声"_s << u"en"_s << u"en-male"_s << u"音色：英文男声（en-male）"_s;
    QTest::newRow("英文女声 reading Chinese: a Chinese woman's voice")
        << all << u"英文女声"_s << u"zh"_s << u"zh-female"_s << u"音色：中文女声（zh-female）"_s;
    const std::vector<V> onlyMale = {{"mandarin", "zh-CN", G::Male}, {"cantonese-f", "yue-HK", G::Female}};
    QTest::newRow("no woman's voice: any of the language")
        << onlyMale << u"中文女声"_s << u"zh"_s << u"mandarin"_s << u"未找到中文女声，使用 mandarin"_s;
    const std::vector<V> regions = {{"taiwan", "zh-TW", G::Female},
                                    {"mainland", "zh-CN", G::Female},
                                    {"american", "en-US", G::Male},
                                    {"british", "en-GB", G::Male}};
    QTest::newRow("the mainland's Mandarin first")
        << regions << u"中文女声"_s << u"zh"_s << u"mainland"_s << u"音色：中文女声（mainland）"_s;
    QTest::newRow("British English first")
        << regions << u"英文男声"_s << u"en"_s << u"british"_s << u"音色：英文男声（british）"_s;
    const std::vector<V> unnamed = {{"x", "", G::Unknown}, {"english", "en-US", G::Female}};
    QTest::newRow("languages unknown: the default voice")
        << unnamed << u"中文女声"_s << u"zh"_s << QString() << u"未找到中文女声，使用 默认音色"_s;
}

void ReadAloudTest::voiceIsChosenByLanguageAndGender()
{
    QFETCH(std::vector<Speaker::Voice>, voices);
    QFETCH(QString, synced);
    QFETCH(QString, language);
    QFETCH(QString, voice);
    QFETCH(QString, note);
    const std::optional<VoiceChoice> choice = VoiceChoice::choose(voices, synced, language);
    QVERIFY(choice);
    QCOMPARE(QString::fromStdString(choice->voice), voice);
    QCOMPARE(choice->note, note);
    // Every voice says its language and none is Chinese: nothing to read Chinese with.
    QVERIFY(!VoiceChoice::choose({{"english", "en-US", Speaker::Gender::Female}}, synced, u"zh"_s));
}

void ReadAloudTest::speedMapsOntoTheEngineRate()
{
    QCOMPARE(ReadAloudPlayer::rateFor(1.0), 0.0);
    QCOMPARE(ReadAloudPlayer::rateFor(2.0), 1.0);
    QCOMPARE(ReadAloudPlayer::rateFor(0.5), -1.0);
    QVERIFY(qAbs(ReadAloudPlayer::rateFor(1.5) - 0.585) < 0.001);
    QCOMPARE(ReadAloudPlayer::rateFor(3.0), 1.0); // 我的 can hold values past the slider's end
    QCOMPARE(ReadAloudPlayer::rateFor(0.0), 0.0);
}

void ReadAloudTest::readAllReadsEveryCardInOrderWithAPause()
{
    Rig rig;
    rig.player->setCardGap(30);
    QSignalSpy cards(rig.player.get(), &ReadAloudPlayer::currentCardChanged);
    rig.player->readAll(u"2026-05-01"_s, threeCards());
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    for (int index = 0; index < 3; ++index) {
        QTRY_COMPARE(rig.player->currentIndex(), index);
        QTRY_VERIFY(rig.speaker->isSpeaking());
        rig.finishCard();
        // Between two cards a short silence: nothing is being said.
        if (index < 2)
            QVERIFY(!rig.speaker->isSpeaking());
    }
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QCOMPARE(rig.speaker->saidTexts(),
             (QStringList{u"第一条标题"_s, u"待确认。"_s, u"第一条摘要。"_s, u"第二条标题"_s, u"待确认。"_s,
                          u"第二条摘要。"_s, u"第三条标题"_s, u"待确认。"_s, u"第三条摘要。"_s}));
    QCOMPARE(cards.size(), 4);
    QCOMPARE(cards.last().at(0).toString(), QString());
}

void ReadAloudTest::oneCardStopsAtItsEnd()
{
    Rig rig;
    rig.player->readCard(u"d"_s, threeCards(), 1);
    QCOMPARE(rig.player->currentCard()->id(), u"b"_s);
    rig.finishCard();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QCOMPARE(rig.speaker->saidTexts(), (QStringList{u"第二条标题"_s, u"待确认。"_s, u"第二条摘要。"_s}));
}

void ReadAloudTest::pauseResumeNextPreviousAndStop()
{
    Rig rig;
    rig.player->readAll(u"d"_s, threeCards());
    rig.speaker->finishCurrent(); // the title
    rig.player->togglePause();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Paused);
    QVERIFY(rig.speaker->isPaused());
    rig.player->togglePause();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    // The badges' piece again from its start.
    QCOMPARE(rig.speaker->saidTexts().mid(1), (QStringList{u"待确认。"_s, u"待确认。"_s}));

    rig.player->next();
    QCOMPARE(rig.player->currentIndex(), 1);
    QCOMPARE(rig.speaker->saidTexts().last(), u"第二条标题"_s);
    rig.player->next();
    QVERIFY(!rig.player->hasNext());
    rig.player->next(); // at the last card: nothing
    QCOMPARE(rig.player->currentIndex(), 2);
    rig.player->previous();
    QCOMPARE(rig.player->currentIndex(), 1);
    QCOMPARE(rig.speaker->saidTexts().last(), u"第二条标题"_s);

    // Paused, next starts the next card.
    rig.player->togglePause();
    rig.player->next();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    QVERIFY(rig.speaker->isSpeaking());

    const qsizetype said = rig.speaker->said().size();
    rig.player->stop();
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(!rig.speaker->isSpeaking());
    QVERIFY(!rig.speaker->finishCurrent());
    QCOMPARE(rig.speaker->said().size(), said);
}

void ReadAloudTest::speedAndVoiceChangesApplyToTheNextPiece()
{
    Rig rig;
    const BriefItem longCard = card(u"a"_s, u"标题很长的一条"_s, u"第一句话在这里。第二句话在这里。第三句话在这里。"_s);
    rig.player->readAll(u"d"_s, {longCard});
    rig.speaker->finishCurrent(); // title
    rig.speaker->finishCurrent(); // badges
    // 我的 changes both while the first sentence is being read.
    rig.preferences = ReadAloudPlayer::Preferences{u"中文男声"_s, 2.0};
    QCOMPARE(rig.speaker->said().back().voice, "zh-female");
    rig.speaker->finishCurrent();
    const FakeSpeaker::Said &next = rig.speaker->said().back();
    QCOMPARE(next.text, u"第二句话在这里。"_s); // the card goes on, not from its start
    QCOMPARE(next.voice, "zh-male");
    QCOMPARE(next.rate, 1.0);
    QCOMPARE(rig.player->voiceNote(), u"音色：中文男声（zh-male）"_s);
    QCOMPARE(rig.speaker->stops(), 0);

    // The bar's speed, for the next piece too.
    rig.player->setSpeed(0.5);
    rig.speaker->finishCurrent();
    QCOMPARE(rig.speaker->said().back().rate, -1.0);
    // Until 我的 changes the speed again: then that one is in force.
    rig.preferences->speed = 1.5;
    QCOMPARE(rig.player->speed(), 1.5);
}

void ReadAloudTest::anotherDayStopsTheReading()
{
    Rig rig;
    rig.player->readAll(u"2026-05-01"_s, threeCards());
    rig.player->briefShown(u"2026-04-30"_s, threeCards());
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(!rig.speaker->isSpeaking());

    // No brief at all (the account changed) stops it as well.
    rig.player->readAll(u"2026-05-01"_s, threeCards());
    rig.player->briefShown(std::nullopt, {});
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle);
}

void ReadAloudTest::aRefreshOfTheSameDayGoesOn()
{
    Rig rig;
    rig.player->readAll(u"2026-05-01"_s, threeCards());
    rig.player->next();
    rig.speaker->finishCurrent();
    const qsizetype said = rig.speaker->said().size();
    // Reloaded: a new card at the top, the one being read still there.
    QList<BriefItem> reloaded = threeCards();
    reloaded.prepend(card(u"new"_s, u"新到的一条"_s));
    rig.player->briefShown(u"2026-05-01"_s, reloaded);
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    QCOMPARE(rig.player->currentCard()->id(), u"b"_s);
    QCOMPARE(rig.player->currentIndex(), 2);
    QVERIFY(rig.speaker->isSpeaking());
    QCOMPARE(rig.speaker->said().size(), said); // not started again
    QCOMPARE(rig.speaker->stops(), 1); // only the one of next()
    rig.finishCard();
    QTRY_COMPARE(rig.player->currentCard()->id(), u"c"_s);
}

void ReadAloudTest::aRefreshWithoutTheCardGoesOnWithTheNextOneLeft()
{
    Rig rig;
    const QList<BriefItem> cards = threeCards();
    rig.player->readAll(u"d"_s, cards);
    rig.player->briefShown(u"d"_s, {cards[1], cards[2]});
    QCOMPARE(rig.player->currentCard()->id(), u"b"_s);
    QCOMPARE(rig.player->currentIndex(), 0);
    QCOMPARE(rig.speaker->saidTexts().last(), u"第二条标题"_s);

    rig.player->briefShown(u"d"_s, {cards[0], cards[2]});
    QCOMPARE(rig.player->currentCard()->id(), u"c"_s);
    QCOMPARE(rig.speaker->saidTexts().last(), u"第三条标题"_s);

    rig.player->briefShown(u"d"_s, {cards[0]});
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Idle); // nothing after it is left
}

void ReadAloudTest::withoutAnEngineReadingIsDisabledAndSaysWhy()
{
    Rig none(Speaker::Status::NoEngine, {});
    QVERIFY(!none.player->availability().possible);
    QCOMPARE(none.player->availability().reason,
             u"朗读不可用：未找到语音引擎（请安装 speech-dispatcher 和 espeak-ng）"_s);
    none.player->readAll(u"d"_s, threeCards());
    QCOMPARE(none.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(none.speaker->said().empty());

    Rig englishOnly(Speaker::Status::Ready, {{"english", "en-US", Speaker::Gender::Female}});
    QCOMPARE(englishOnly.player->availability().reason, u"朗读不可用：未找到中文语音（请安装 espeak-ng）"_s);
    QVERIFY(englishOnly.player->availability(u"en"_s).possible);

    Rig failed(Speaker::Status::EngineFailed, {});
    QCOMPARE(failed.player->availability().reason, u"朗读不可用：语音引擎出错"_s);

    // A build without any engine (Windows today): nothing the user could install helps.
    Rig unbuilt(Speaker::Status::NotBuilt, {});
    QCOMPARE(unbuilt.player->availability().reason, u"朗读不可用：这个版本暂不支持朗读"_s);
    unbuilt.player->readAll(u"d"_s, threeCards());
    QCOMPARE(unbuilt.player->state(), ReadAloudPlayer::State::Idle);
}

void ReadAloudTest::aReadingAskedForWhileTheEngineStartsWaitsForIt()
{
    Rig rig(Speaker::Status::Starting);
    QVERIFY(rig.player->availability().possible);
    QSignalSpy availability(rig.player.get(), &ReadAloudPlayer::availabilityChanged);
    rig.player->readAll(u"d"_s, threeCards());
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Preparing);
    QCOMPARE(rig.speaker->starts(), 1);
    rig.speaker->becomes(Speaker::Status::Ready);
    QCOMPARE(availability.size(), 1);
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    QCOMPARE(rig.speaker->saidTexts(), QStringList{u"第一条标题"_s});

    Rig missing(Speaker::Status::Starting);
    missing.player->readAll(u"d"_s, threeCards());
    missing.speaker->becomes(Speaker::Status::NoEngine, {});
    QCOMPARE(missing.player->state(), ReadAloudPlayer::State::Idle);
    QVERIFY(!missing.player->availability().possible);
}

void ReadAloudTest::preferencesAreLoadedOnceBeforeTheFirstPiece()
{
    auto owned = std::make_unique<FakeSpeaker>();
    FakeSpeaker *speaker = owned.get();
    std::optional<ReadAloudPlayer::Preferences> known;
    int loads = 0;
    Answer loaded;
    ReadAloudPlayer player(
        std::move(owned), [&known] { return known; },
        [&]() -> QCoro::Task<void> {
            ++loads;
            co_await qCoro(&loaded, &Answer::given);
            known = ReadAloudPlayer::Preferences{u"中文男声"_s, 1.0};
        });
    player.readAll(u"d"_s, threeCards());
    QCOMPARE(player.state(), ReadAloudPlayer::State::Preparing);
    QVERIFY(speaker->said().empty());
    emit loaded.given();
    QTRY_COMPARE(player.state(), ReadAloudPlayer::State::Playing);
    QCOMPARE(speaker->said().front().voice, "zh-male");
    player.stop();
    player.readAll(u"d"_s, threeCards());
    QCOMPARE(loads, 1);
}

void ReadAloudTest::aFailedPieceWaitsForTheUser()
{
    Rig rig;
    rig.player->readAll(u"d"_s, threeCards());
    rig.speaker->failCurrent("no audio device");
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Paused);
    QCOMPARE(rig.player->failure(), u"朗读出错：no audio device，按继续再试"_s);
    QCOMPARE(rig.player->currentIndex(), 0);
    rig.player->togglePause(); // again
    QCOMPARE(rig.player->state(), ReadAloudPlayer::State::Playing);
    QCOMPARE(rig.speaker->saidTexts(), (QStringList{u"第一条标题"_s, u"第一条标题"_s}));
    QVERIFY(rig.player->failure().isEmpty());
}

QTEST_GUILESS_MAIN(ReadAloudTest)
#include "tst_read_aloud.moc"
