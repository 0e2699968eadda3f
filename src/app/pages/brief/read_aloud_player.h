#pragma once

#include "models/brief_item.h"
#include "platform/speaker.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

// Reads brief cards aloud through a Speaker: a queue of the cards on screen in their order,
// the card and the piece being read, play, pause and resume, the card before and after, stop.
// The voice and the speed are looked up again before every piece, so a change in 我的 is heard
// from the next sentence on without starting the card again.
//
// It outlives the brief page (reading goes on while 我的 is open); the page tells it which
// brief it shows: another day stops the reading, the same day again (a refresh, a filter)
// keeps it going while the card being read is still there, and otherwise goes on with the next
// card of the old order that is.
class ReadAloudPlayer final : public QObject, private Speaker::Listener
{
    Q_OBJECT

public:
    struct Preferences
    {
        QString voice; // as 我的 stores it: "中文女声" …
        double speed = 1.0; // 0.5 to 2.0
    };
    // The preferences as known now; none before they were ever loaded.
    using PreferencesSource = std::function<std::optional<Preferences>()>;
    // Loads them once; the reading waits for it at most kPreferencesWaitMs.
    using PreferencesLoad = std::function<QCoro::Task<void>()>;

    enum class State {
        Idle, // nothing to read; the player bar is hidden
        Preparing, // waiting for the engine or the preferences
        Playing,
        Paused,
    };
    enum class Mode { OneCard, AllCards, Original };

    // Reading is possible for text in a language, or why not (for the disabled buttons).
    struct Availability
    {
        bool possible = false;
        QString reason; // the tooltip when not possible; empty while the engine starts
    };

    static constexpr int kPreferencesWaitMs = 1000;
    static constexpr int kCardGapMs = 700;

    ReadAloudPlayer(std::unique_ptr<Speaker> speaker, PreferencesSource preferences, PreferencesLoad load,
                    QObject *parent = nullptr);
    ~ReadAloudPlayer() override;

    // Starts the engine (once), so that the buttons know whether they can read.
    void warmUp();
    Availability availability(const QString &language = QStringLiteral("zh")) const;

    // `day` names the brief the cards belong to (its date, for today the empty text too).
    void readCard(const QString &day, const QList<BriefItem> &cards, int index);
    void readAll(const QString &day, const QList<BriefItem> &cards);
    void readOriginal(const QString &day, const BriefItem &item);
    void togglePause();
    void next();
    void previous();
    void stop();
    // The speed for the pieces from the next one on, until 我的's next change (speedSet).
    void setSpeed(double speed);

    // The brief the page shows now: none, or its day and its cards in order.
    void briefShown(const std::optional<QString> &day, const QList<BriefItem> &cards);

    State state() const { return m_state; }
    Mode mode() const { return m_mode; }
    bool isActive() const { return m_state != State::Idle; }
    QString day() const { return m_day; }
    // The card being read (none while idle), its place in the queue and the queue's length.
    std::optional<BriefItem> currentCard() const;
    int currentIndex() const { return m_index; }
    int cardCount() const { return int(m_cards.size()); }
    bool hasNext() const { return isActive() && m_mode != Mode::Original && m_index + 1 < m_cards.size(); }
    // The piece being read and the card's pieces.
    int currentPiece() const { return m_piece; }
    const QStringList &pieces() const { return m_pieces; }
    // The speed now in force, and which voice reads and why.
    double speed() const;
    QString voiceNote() const { return m_voiceNote; }
    // The last failure's text ("" when none); the player then waits, paused.
    QString failure() const { return m_failure; }

    // How long the pause between two cards lasts (tests make it short).
    void setCardGap(int milliseconds) { m_cardGapMs = milliseconds; }

    // A speed of 0.5–2.0x as the engine's rate, -1..1: log2 of the speed, so that 1.0x
    // is the engine's normal rate and halving or doubling are as far from it.
    static double rateFor(double speed);

signals:
    // Anything the player bar shows.
    void changed();
    // The card being read is another one ("" when none).
    void currentCardChanged(const QString &itemId);
    // availability() may have changed.
    void availabilityChanged();
    // setSpeed was called: the reader chose this speed, to be kept in 我的.
    void speedSet(double speed);

private:
    void speakerStatusChanged() override;
    void pieceFinished(std::uint64_t piece) override;
    void pieceFailed(std::uint64_t piece, const std::string &reason) override;

    void begin(Mode mode, const QString &day, const QList<BriefItem> &cards, int index);
    void startCard(int index);
    void proceed();
    void sayPiece();
    void cardEnded();
    void setState(State state);
    QCoro::Task<void> loadPreferences();
    std::optional<Preferences> preferences() const;
    std::optional<double> preferredSpeed() const;

    std::unique_ptr<Speaker> m_speaker;
    PreferencesSource m_preferences;
    PreferencesLoad m_load;
    bool m_preferencesAsked = false;
    bool m_preferencesWaited = false;
    std::optional<double> m_speed; // set from the bar
    std::optional<double> m_speedOver; // the preference it was set over

    State m_state = State::Idle;
    Mode m_mode = Mode::AllCards;
    QString m_day;
    QList<BriefItem> m_cards;
    int m_index = -1;
    QStringList m_pieces;
    int m_piece = 0;
    std::uint64_t m_saying = 0;
    QString m_voiceNote;
    QString m_failure;
    QString m_currentId;

    QTimer *m_gap;
    QTimer *m_preferencesTimer;
    int m_cardGapMs = kCardGapMs;
};
