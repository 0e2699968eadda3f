#pragma once

#include "platform/speaker.h"

#include <QObject>
#include <QString>
#include <QThread>

class SpeechEngineWorker;

// The speaker on Qt TextToSpeech: the engine lives on a thread of its own (SpeechEngineWorker)
// and this side, on the thread that made it, keeps what the listener is told in order: a piece
// that was stopped or replaced reports nothing, whatever the engine says about it later.
class TextToSpeechSpeaker final : public QObject, public Speaker
{
    Q_OBJECT

public:
    explicit TextToSpeechSpeaker(QObject *parent = nullptr);
    // Stops speaking and waits for the engine's thread to end.
    ~TextToSpeechSpeaker() override;

    void setListener(Listener *listener) override { m_listener = listener; }
    void start() override;
    Status status() const override { return m_status; }
    std::string detail() const override { return m_detail; }
    std::vector<Voice> voices() const override { return m_voices; }
    void setVoice(const std::string &name) override { m_voice = QString::fromStdString(name); }
    void setRate(double rate) override { m_rate = rate; }
    std::uint64_t say(std::string_view text) override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    void send(std::uint64_t piece, const QString &text);
    // Whether the engine's word on `piece` ending is for the listener: it is the piece being
    // said, not paused (a stopped or replaced one reports nothing). It then is no longer current.
    bool endCurrent(std::uint64_t piece);
    void engineStarted(Status status, const QString &detail, const std::vector<Voice> &voices);
    void engineFailed(const QString &detail);

    QThread m_thread;
    SpeechEngineWorker *m_worker = nullptr;
    Listener *m_listener = nullptr;
    bool m_started = false;

    Status m_status = Status::Starting;
    std::string m_detail;
    std::vector<Voice> m_voices;
    QString m_voice;
    double m_rate = 0;

    std::uint64_t m_lastPiece = 0;
    std::uint64_t m_current = 0; // the piece being said or paused; 0 when none
    QString m_currentText;
    bool m_paused = false;
};
