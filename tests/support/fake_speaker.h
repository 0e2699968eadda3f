#pragma once

#include "platform/speaker.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// A speaker the test drives: it records what it is asked to say, with the voice and rate in
// force, and a piece ends (or fails) when the test says so. Starting it does nothing until the
// test decides the engine's status.
class FakeSpeaker final : public Speaker
{
public:
    struct Said
    {
        QString text;
        std::string voice;
        double rate;
        std::uint64_t number;
    };

    // A Mandarin and an English voice of each gender, as a working engine would list them.
    static std::vector<Voice> someVoices()
    {
        return {{"zh-female", "zh-CN", Gender::Female},
                {"zh-male", "zh-CN", Gender::Male},
                {"en-female", "en-US", Gender::Female},
                {"en-male", "en-GB", Gender::Male}};
    }

    explicit FakeSpeaker(Status status = Status::Ready, std::vector<Voice> voices = someVoices())
        : m_status(status)
        , m_voices(std::move(voices))
    {}

    // The engine's status changes (and its voices), as after starting.
    void becomes(Status status, std::vector<Voice> voices = someVoices())
    {
        m_status = status;
        m_voices = std::move(voices);
        if (m_listener)
            m_listener->speakerStatusChanged();
    }
    // The piece being said ends; false when there is none.
    bool finishCurrent()
    {
        if (!m_current || m_paused)
            return false;
        const std::uint64_t piece = std::exchange(m_current, 0);
        if (m_listener)
            m_listener->pieceFinished(piece);
        return true;
    }
    bool failCurrent(const std::string &reason)
    {
        if (!m_current)
            return false;
        const std::uint64_t piece = std::exchange(m_current, 0);
        if (m_listener)
            m_listener->pieceFailed(piece, reason);
        return true;
    }

    const std::vector<Said> &said() const { return m_said; }
    QStringList saidTexts() const
    {
        QStringList texts;
        for (const Said &piece : m_said)
            texts << piece.text;
        return texts;
    }
    bool isSpeaking() const { return m_current != 0 && !m_paused; }
    bool isPaused() const { return m_paused; }
    int starts() const { return m_starts; }
    int stops() const { return m_stops; }

    void setListener(Listener *listener) override { m_listener = listener; }
    void start() override { ++m_starts; }
    Status status() const override { return m_status; }
    std::string detail() const override { return {}; }
    std::vector<Voice> voices() const override { return m_status == Status::Ready ? m_voices : std::vector<Voice>(); }
    void setVoice(const std::string &name) override { m_voice = name; }
    void setRate(double rate) override { m_rate = rate; }
    std::uint64_t say(std::string_view text) override
    {
        m_current = ++m_last;
        m_paused = false;
        m_said.push_back({QString::fromUtf8(text.data(), qsizetype(text.size())), m_voice, m_rate, m_current});
        return m_current;
    }
    void pause() override { m_paused = m_current != 0; }
    void resume() override
    {
        if (m_paused) {
            m_paused = false;
            // Said again from its start, under its number.
            Said again = m_said.back();
            again.voice = m_voice;
            again.rate = m_rate;
            m_said.push_back(again);
        }
    }
    void stop() override
    {
        if (m_current)
            ++m_stops;
        m_current = 0;
        m_paused = false;
    }

private:
    Status m_status;
    std::vector<Voice> m_voices;
    Listener *m_listener = nullptr;
    std::vector<Said> m_said;
    std::string m_voice;
    double m_rate = 0;
    std::uint64_t m_last = 0;
    std::uint64_t m_current = 0;
    bool m_paused = false;
    int m_starts = 0;
    int m_stops = 0;
};
