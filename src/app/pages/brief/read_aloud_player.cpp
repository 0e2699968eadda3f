#include "pages/brief/read_aloud_player.h"

#include "core/detached_task.h"
#include "pages/brief/read_aloud_script.h"
#include "pages/brief/read_aloud_texts.h"
#include "pages/brief/voice_choice.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace T = ReadAloudTexts;

namespace {

// Cards are told apart by id; the backend gives every item one, a card without is its title.
QString keyOf(const BriefItem &item)
{
    return item.id().isEmpty() ? item.displayTitle() : item.id();
}

int indexOf(const QList<BriefItem> &cards, const QString &key)
{
    for (int i = 0; i < cards.size(); ++i)
        if (keyOf(cards[i]) == key)
            return i;
    return -1;
}

QString primaryLanguage(const QString &tag)
{
    const QString primary = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    return primary.isEmpty() ? QStringLiteral("zh") : primary;
}

// Why nothing can be read in `language` (a primary tag): this computer has no voice for it.
QString noVoiceReason(const QString &language)
{
    return T::unavailablePrefix + T::notFoundPrefix + VoiceChoice::languageName(language) + T::noVoiceSuffix;
}

} // namespace

ReadAloudPlayer::ReadAloudPlayer(std::unique_ptr<Speaker> speaker, PreferencesSource preferences, PreferencesLoad load,
                                 QObject *parent)
    : QObject(parent)
    , m_speaker(std::move(speaker))
    , m_preferences(std::move(preferences))
    , m_load(std::move(load))
    , m_gap(new QTimer(this))
    , m_preferencesTimer(new QTimer(this))
{
    m_speaker->setListener(this);
    m_gap->setSingleShot(true);
    connect(m_gap, &QTimer::timeout, this, [this] {
        if (m_state == State::Playing)
            startCard(m_index + 1);
    });
    m_preferencesTimer->setSingleShot(true);
    connect(m_preferencesTimer, &QTimer::timeout, this, [this] {
        m_preferencesWaited = true;
        if (m_state == State::Preparing)
            proceed();
    });
}

ReadAloudPlayer::~ReadAloudPlayer()
{
    m_speaker->setListener(nullptr);
    m_speaker->stop();
}

void ReadAloudPlayer::warmUp()
{
    m_speaker->start();
}

double ReadAloudPlayer::rateFor(double speed)
{
    if (!std::isfinite(speed) || speed <= 0)
        return 0;
    return std::clamp(std::log2(std::clamp(speed, 0.5, 2.0)), -1.0, 1.0);
}

std::optional<ReadAloudPlayer::Preferences> ReadAloudPlayer::preferences() const
{
    return m_preferences ? m_preferences() : std::nullopt;
}

std::optional<double> ReadAloudPlayer::preferredSpeed() const
{
    const std::optional<Preferences> known = preferences();
    return known ? std::optional(known->speed) : std::nullopt;
}

double ReadAloudPlayer::speed() const
{
    const std::optional<double> preferred = preferredSpeed();
    // The bar's choice holds until 我的 (or the bar's own save) changes the preference.
    if (m_speed && preferred == m_speedOver)
        return *m_speed;
    return preferred.value_or(1.0);
}

void ReadAloudPlayer::setSpeed(double speed)
{
    m_speed = speed;
    m_speedOver = preferredSpeed();
    emit changed();
    emit speedSet(speed);
}

ReadAloudPlayer::Availability ReadAloudPlayer::availability(const QString &language) const
{
    switch (m_speaker->status()) {
    case Speaker::Status::Starting:
        return {true, {}};
    case Speaker::Status::NoEngine:
        return {false, T::unavailablePrefix + T::noEngine};
    case Speaker::Status::EngineFailed:
        return {false, T::unavailablePrefix + T::engineFailed};
    case Speaker::Status::NotBuilt:
        return {false, T::unavailablePrefix + T::notBuilt};
    case Speaker::Status::Ready:
        break;
    }
    const std::optional<Preferences> known = preferences();
    const QString primary = primaryLanguage(language);
    if (!VoiceChoice::choose(m_speaker->voices(), known ? known->voice : QString(), primary))
        return {false, noVoiceReason(primary)};
    return {true, {}};
}

std::optional<BriefItem> ReadAloudPlayer::currentCard() const
{
    if (m_index < 0 || m_index >= m_cards.size())
        return std::nullopt;
    return m_cards[m_index];
}

void ReadAloudPlayer::readCard(const QString &day, const QList<BriefItem> &cards, int index)
{
    begin(Mode::OneCard, day, cards, index);
}

void ReadAloudPlayer::readAll(const QString &day, const QList<BriefItem> &cards)
{
    begin(Mode::AllCards, day, cards, 0);
}

void ReadAloudPlayer::readOriginal(const QString &day, const BriefItem &item)
{
    begin(Mode::Original, day, {item}, 0);
}

void ReadAloudPlayer::begin(Mode mode, const QString &day, const QList<BriefItem> &cards, int index)
{
    if (index < 0 || index >= cards.size())
        return;
    m_mode = mode;
    m_day = day;
    m_cards = cards;
    startCard(index);
}

void ReadAloudPlayer::startCard(int index)
{
    m_speaker->stop();
    m_saying = 0;
    m_gap->stop();
    m_failure.clear();
    m_index = index;
    const BriefItem &card = m_cards[index];
    m_pieces = m_mode == Mode::Original ? ReadAloudScript::original(card) : ReadAloudScript::card(card);
    m_piece = 0;
    m_currentId = keyOf(card);
    emit currentCardChanged(card.id());
    proceed();
}

void ReadAloudPlayer::proceed()
{
    switch (m_speaker->status()) {
    case Speaker::Status::Starting:
        m_speaker->start();
        setState(State::Preparing);
        return;
    case Speaker::Status::Ready:
        break;
    default:
        stop();
        return;
    }
    if (!preferences() && !m_preferencesWaited) {
        if (!m_preferencesAsked && m_load) {
            m_preferencesAsked = true;
            m_preferencesTimer->start(kPreferencesWaitMs);
            detached(loadPreferences());
        }
        if (m_load) {
            setState(State::Preparing);
            return;
        }
    }
    if (m_piece >= m_pieces.size()) {
        cardEnded();
        return;
    }
    setState(State::Playing);
    sayPiece();
}

QCoro::Task<void> ReadAloudPlayer::loadPreferences()
{
    QPointer<ReadAloudPlayer> self(this);
    try {
        co_await m_load();
    } catch (...) {
        // Read with the defaults; 我的 shows the failure when it loads them itself.
    }
    if (!self)
        co_return;
    m_preferencesWaited = true;
    m_preferencesTimer->stop();
    if (m_state == State::Preparing)
        proceed();
}

void ReadAloudPlayer::sayPiece()
{
    const std::optional<Preferences> known = preferences();
    const QString language = m_mode == Mode::Original ? primaryLanguage(m_cards[m_index].sourceLanguage())
                                                      : QStringLiteral("zh");
    const std::optional<VoiceChoice> choice = VoiceChoice::choose(m_speaker->voices(), known ? known->voice : QString(),
                                                                  language);
    if (!choice) {
        m_failure = noVoiceReason(language);
        setState(State::Paused);
        emit changed();
        return;
    }
    m_voiceNote = choice->note;
    m_speaker->setVoice(choice->voice);
    m_speaker->setRate(rateFor(speed()));
    m_saying = m_speaker->say(m_pieces[m_piece].toStdString());
    emit changed();
}

void ReadAloudPlayer::pieceFinished(std::uint64_t piece)
{
    if (piece != m_saying || m_saying == 0)
        return;
    m_saying = 0;
    ++m_piece;
    if (m_piece < m_pieces.size())
        sayPiece();
    else
        cardEnded();
}

void ReadAloudPlayer::pieceFailed(std::uint64_t piece, const std::string &reason)
{
    if (piece != m_saying || m_saying == 0)
        return;
    m_saying = 0;
    m_failure = T::failedPrefix + QString::fromStdString(reason) + T::failedRetry;
    setState(State::Paused);
    emit changed();
}

void ReadAloudPlayer::cardEnded()
{
    if (m_mode == Mode::AllCards && m_index + 1 < m_cards.size()) {
        // A short silence between cards, as between the items of a news programme.
        m_gap->start(m_cardGapMs);
        emit changed();
        return;
    }
    stop();
}

void ReadAloudPlayer::togglePause()
{
    if (m_state == State::Playing) {
        m_gap->stop();
        m_speaker->pause();
        setState(State::Paused);
    } else if (m_state == State::Paused) {
        if (m_saying != 0 && m_failure.isEmpty()) {
            m_speaker->resume();
            setState(State::Playing);
        } else {
            // After a failure the piece again; after a card's end the next card.
            m_failure.clear();
            proceed();
        }
    }
}

void ReadAloudPlayer::next()
{
    if (hasNext())
        startCard(m_index + 1);
}

void ReadAloudPlayer::previous()
{
    if (!isActive() || m_mode == Mode::Original)
        return;
    startCard(std::max(0, m_index - 1));
}

void ReadAloudPlayer::stop()
{
    m_speaker->stop();
    m_saying = 0;
    m_gap->stop();
    const bool hadCard = m_index >= 0;
    m_cards.clear();
    m_index = -1;
    m_pieces.clear();
    m_piece = 0;
    m_currentId.clear();
    m_failure.clear();
    setState(State::Idle);
    if (hadCard)
        emit currentCardChanged(QString());
}

void ReadAloudPlayer::briefShown(const std::optional<QString> &day, const QList<BriefItem> &cards)
{
    if (m_state == State::Idle)
        return;
    if (!day || *day != m_day) {
        stop();
        return;
    }
    if (const int at = indexOf(cards, m_currentId); at >= 0) {
        // The same card, maybe at another place: its reading goes on where it is.
        m_cards = cards;
        m_index = at;
        emit changed();
        return;
    }
    if (m_mode == Mode::AllCards) {
        for (int later = m_index + 1; later < m_cards.size(); ++later) {
            if (const int at = indexOf(cards, keyOf(m_cards[later])); at >= 0) {
                m_cards = cards;
                startCard(at);
                return;
            }
        }
    }
    stop();
}

void ReadAloudPlayer::speakerStatusChanged()
{
    emit availabilityChanged();
    if (m_state == State::Preparing)
        proceed();
}

void ReadAloudPlayer::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}
