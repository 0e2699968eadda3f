#include "platform/speech_engine_worker.h"

#include "platform/espeak_variants.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QTimer>

#include <algorithm>

namespace {

// A piece the engine has not begun after this long is taken for lost (a stuck service).
constexpr int kBeginTimeoutMs = 8000;

// "en_GB" → "en-GB": what Speaker::Voice calls a language.
std::string tagOf(const QLocale &locale)
{
    return locale.name().replace(QLatin1Char('_'), QLatin1Char('-')).toStdString();
}

// Some voices come without a locale (speech-dispatcher names Mandarin "cmn", which QLocale does
// not know); their names begin with the language's English name, "Chinese (Mandarin, …)".
std::string languageFromName(const QString &name)
{
    QString base = name.section(QLatin1Char('+'), 0, 0);
    base = base.section(QStringLiteral(" ("), 0, 0).trimmed();
    if (base.isEmpty())
        return {};
    for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
        const auto known = static_cast<QLocale::Language>(language);
        if (QLocale::languageToString(known) == base)
            return tagOf(QLocale(known));
    }
    return {};
}

Speaker::Gender genderOf(QVoice::Gender gender)
{
    switch (gender) {
    case QVoice::Female:
        return Speaker::Gender::Female;
    case QVoice::Male:
        return Speaker::Gender::Male;
    default:
        return Speaker::Gender::Unknown;
    }
}

} // namespace

SpeechEngineWorker::SpeechEngineWorker(QObject *parent)
    : QObject(parent)
{}

SpeechEngineWorker::~SpeechEngineWorker()
{
    if (m_engine && m_phase != Phase::Idle)
        m_engine->stop();
}

void SpeechEngineWorker::startEngine()
{
    if (m_engine)
        return;
    m_watchdog = new QTimer(this);
    m_watchdog->setSingleShot(true);
    connect(m_watchdog, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::Cancelling) {
            settle(); // the engine never let go either: go on without it
            return;
        }
        if (m_phase != Phase::AwaitingBegin)
            return;
        if (m_reports)
            emit pieceFailed(m_active, QStringLiteral("the engine did not begin speaking"));
        // Stopped, so that a late start of this piece is not taken for the next one's.
        m_reports = false;
        m_phase = Phase::Cancelling;
        m_engine->stop();
        m_watchdog->start(kBeginTimeoutMs);
    });

    if (QTextToSpeech::availableEngines().isEmpty()) {
        emit started(Speaker::Status::NoEngine, QStringLiteral("no Qt TextToSpeech engine is installed"), {});
        return;
    }
    m_engine = new QTextToSpeech(this);
    if (m_engine->state() == QTextToSpeech::Error) {
        // Cannot reach the service, or the service has no synthesiser.
        const bool missing = m_engine->errorReason() == QTextToSpeech::ErrorReason::Initialization
                             || m_engine->errorReason() == QTextToSpeech::ErrorReason::Configuration;
        emit started(missing ? Speaker::Status::NoEngine : Speaker::Status::EngineFailed, m_engine->errorString(), {});
        return;
    }
    std::vector<Speaker::Voice> voices;
    listVoices(voices);
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) { stateChanged(state); });
    emit started(voices.empty() ? Speaker::Status::NoEngine : Speaker::Status::Ready,
                 voices.empty() ? QStringLiteral("the engine offers no voice") : QString(), voices);
}

void SpeechEngineWorker::listVoices(std::vector<Speaker::Voice> &out)
{
    const EspeakVariants variants = EspeakVariants::installed();
    const QVoice initial = m_engine->voice();
    // Voices are listed per locale: visiting each one is the only way to see them all.
    struct Entry
    {
        Speaker::Voice voice;
        int rank; // plain voices first, then espeak-ng's numbered variants, then the others
    };
    std::vector<Entry> entries;
    for (const QLocale &locale : m_engine->availableLocales()) {
        m_engine->setLocale(locale);
        for (const QVoice &voice : m_engine->availableVoices()) {
            const QString name = voice.name();
            if (m_voices.contains(name))
                continue;
            m_voices.insert(name, voice);
            Speaker::Voice described{name.toStdString(),
                                     voice.locale() == QLocale::c() ? languageFromName(name) : tagOf(voice.locale()),
                                     genderOf(voice.gender())};
            const qsizetype plus = name.indexOf(QLatin1Char('+'));
            int rank = 0;
            if (plus >= 0) {
                const std::string variant = name.mid(plus + 1).toStdString();
                if (described.gender == Speaker::Gender::Unknown)
                    described.gender = variants.genderOf(variant);
                rank = EspeakVariants::isNumbered(variant) ? 1 : 2;
            } else if (described.gender == Speaker::Gender::Unknown && !variants.isEmpty()) {
                // espeak-ng's plain voices speak with its default, male, voice.
                described.gender = Speaker::Gender::Male;
            }
            entries.push_back({std::move(described), rank});
        }
    }
    // Numbered variants in their order ("female1" before "female2"), the rest as the engine lists them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.rank == 1 && a.voice.name < b.voice.name;
    });
    out.reserve(entries.size());
    for (Entry &entry : entries)
        out.push_back(std::move(entry.voice));
    if (initial != QVoice())
        m_engine->setVoice(initial);
    m_defaultVoice = initial.name();
    m_rate = m_engine->rate();
}

void SpeechEngineWorker::speak(quint64 piece, const QString &text, const QString &voice, double rate)
{
    if (!m_engine) {
        emit pieceFailed(piece, QStringLiteral("no engine"));
        return;
    }
    m_next = Piece{piece, text, voice, rate};
    advance();
}

void SpeechEngineWorker::halt()
{
    m_next.reset();
    cancelActive();
}

void SpeechEngineWorker::cancelActive()
{
    m_reports = false;
    if (m_phase == Phase::AwaitingBegin) {
        m_stopOnBegin = true;
    } else if (m_phase == Phase::Speaking) {
        m_phase = Phase::Cancelling;
        m_engine->stop();
    }
}

void SpeechEngineWorker::advance()
{
    if (m_phase != Phase::Idle) {
        // The next piece goes out once the engine has let go of this one.
        if (m_next)
            cancelActive();
        return;
    }
    if (!m_next || !m_engine)
        return;
    const Piece piece = *std::exchange(m_next, std::nullopt);
    if (piece.voice != m_voice) {
        const auto found = m_voices.constFind(piece.voice.isEmpty() ? m_defaultVoice : piece.voice);
        if (found != m_voices.cend())
            m_engine->setVoice(*found);
        m_voice = piece.voice;
    }
    if (piece.rate != m_rate) {
        m_engine->setRate(piece.rate);
        m_rate = piece.rate;
    }
    m_active = piece.number;
    m_reports = true;
    m_stopOnBegin = false;
    m_phase = Phase::AwaitingBegin;
    m_watchdog->start(kBeginTimeoutMs);
    m_engine->say(piece.text);
}

void SpeechEngineWorker::stateChanged(int state)
{
    switch (state) {
    case QTextToSpeech::Speaking:
        if (m_phase != Phase::AwaitingBegin)
            return;
        m_watchdog->stop();
        if (m_stopOnBegin) {
            m_phase = Phase::Cancelling;
            m_engine->stop();
        } else {
            m_phase = Phase::Speaking;
        }
        return;
    case QTextToSpeech::Ready:
        // A ready state while waiting to begin belongs to the piece before.
        if (m_phase == Phase::Speaking && m_reports)
            emit pieceFinished(m_active);
        if (m_phase == Phase::Speaking || m_phase == Phase::Cancelling)
            settle();
        return;
    case QTextToSpeech::Error:
        if (m_phase != Phase::Idle && m_reports)
            emit pieceFailed(m_active, m_engine->errorString());
        else if (m_phase == Phase::Idle)
            emit failedLater(m_engine->errorString());
        settle();
        return;
    default:
        return; // paused: this worker never pauses the engine
    }
}

void SpeechEngineWorker::settle()
{
    m_watchdog->stop();
    m_phase = Phase::Idle;
    m_reports = false;
    m_stopOnBegin = false;
    advance();
}
