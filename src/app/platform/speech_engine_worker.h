#pragma once

#include "platform/speaker.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVoice>

#include <optional>
#include <vector>

class QTextToSpeech;
class QTimer;

// The speech engine on a thread of its own: Qt TextToSpeech's engines connect to their
// service, list voices and start speaking with blocking calls (speech-dispatcher may first
// have to be started, which takes a second), none of which may hold up the window.
//
// Speaks one piece at a time. A piece counts as finished only once the engine has been seen
// speaking it and then ready again: the engine reports bare states, and a state that belongs
// to a piece stopped a moment ago must not end the next one. So a new piece waits until the
// one before it has settled, and a stop asked for before the engine began is carried out
// when it begins.
class SpeechEngineWorker final : public QObject
{
    Q_OBJECT

public:
    explicit SpeechEngineWorker(QObject *parent = nullptr);
    ~SpeechEngineWorker() override;

    // Called through queued connections from the speaker on the window's thread.
    Q_INVOKABLE void startEngine();
    Q_INVOKABLE void speak(quint64 piece, const QString &text, const QString &voice, double rate);
    Q_INVOKABLE void halt();

signals:
    void started(Speaker::Status status, const QString &detail, const std::vector<Speaker::Voice> &voices);
    void failedLater(const QString &detail);
    void pieceFinished(quint64 piece);
    void pieceFailed(quint64 piece, const QString &reason);

private:
    enum class Phase { Idle, AwaitingBegin, Speaking, Cancelling };
    struct Piece
    {
        quint64 number;
        QString text;
        QString voice;
        double rate;
    };

    void listVoices(std::vector<Speaker::Voice> &out);
    void advance();
    void cancelActive();
    void stateChanged(int state);
    void settle();

    QTextToSpeech *m_engine = nullptr;
    QHash<QString, QVoice> m_voices;
    QString m_defaultVoice;
    QString m_voice; // as last asked for; "" is the default
    double m_rate = 0;

    Phase m_phase = Phase::Idle;
    quint64 m_active = 0; // the piece the engine is on
    bool m_reports = false; // whether the active piece still tells how it ended
    bool m_stopOnBegin = false;
    std::optional<Piece> m_next;
    QTimer *m_watchdog = nullptr;
};
