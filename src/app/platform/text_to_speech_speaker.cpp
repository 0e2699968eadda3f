#include "platform/text_to_speech_speaker.h"

#include "platform/speech_engine_worker.h"

std::unique_ptr<Speaker> Speaker::system()
{
    return std::make_unique<TextToSpeechSpeaker>();
}

TextToSpeechSpeaker::TextToSpeechSpeaker(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("speech"));
}

TextToSpeechSpeaker::~TextToSpeechSpeaker()
{
    m_listener = nullptr;
    if (!m_started)
        return;
    QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::halt, Qt::QueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void TextToSpeechSpeaker::start()
{
    if (m_started)
        return;
    m_started = true;
    m_worker = new SpeechEngineWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SpeechEngineWorker::started, this, &TextToSpeechSpeaker::engineStarted);
    connect(m_worker, &SpeechEngineWorker::failedLater, this, &TextToSpeechSpeaker::engineFailed);
    connect(m_worker, &SpeechEngineWorker::pieceFinished, this, [this](quint64 piece) {
        if (endCurrent(piece) && m_listener)
            m_listener->pieceFinished(piece);
    });
    connect(m_worker, &SpeechEngineWorker::pieceFailed, this, [this](quint64 piece, const QString &reason) {
        if (endCurrent(piece) && m_listener)
            m_listener->pieceFailed(piece, reason.toStdString());
    });
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::startEngine, Qt::QueuedConnection);
}

bool TextToSpeechSpeaker::endCurrent(std::uint64_t piece)
{
    if (piece != m_current || m_paused)
        return false;
    m_current = 0;
    return true;
}

void TextToSpeechSpeaker::engineStarted(Status status, const QString &detail, const std::vector<Voice> &voices)
{
    m_status = status;
    m_detail = detail.toStdString();
    m_voices = voices;
    if (m_listener)
        m_listener->speakerStatusChanged();
}

void TextToSpeechSpeaker::engineFailed(const QString &detail)
{
    m_status = Status::EngineFailed;
    m_detail = detail.toStdString();
    if (m_listener)
        m_listener->speakerStatusChanged();
}

std::uint64_t TextToSpeechSpeaker::say(std::string_view text)
{
    start();
    m_current = ++m_lastPiece;
    m_currentText = QString::fromUtf8(text.data(), qsizetype(text.size()));
    m_paused = false;
    send(m_current, m_currentText);
    return m_current;
}

void TextToSpeechSpeaker::send(std::uint64_t piece, const QString &text)
{
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, piece, text, voice = m_voice, rate = m_rate] { worker->speak(piece, text, voice, rate); },
        Qt::QueuedConnection);
}

void TextToSpeechSpeaker::pause()
{
    if (!m_current || m_paused)
        return;
    m_paused = true;
    QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::halt, Qt::QueuedConnection);
}

void TextToSpeechSpeaker::resume()
{
    if (!m_current || !m_paused)
        return;
    m_paused = false;
    send(m_current, m_currentText);
}

void TextToSpeechSpeaker::stop()
{
    if (!m_current)
        return;
    m_current = 0;
    m_paused = false;
    QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::halt, Qt::QueuedConnection);
}
