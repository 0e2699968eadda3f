#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Speaks text aloud, one piece (a sentence or so) at a time, with the system's speech engine.
// Standard C++ interface; the program's implementation is on Qt TextToSpeech (speech-dispatcher
// on Linux), tests use a fake.
//
// Every call returns at once: the engine does its work elsewhere and never on the caller's
// thread. The listener hears from the event loop of the thread that made the speaker, never
// from inside one of these calls.
class Speaker
{
public:
    enum class Gender { Unknown, Female, Male };

    struct Voice
    {
        std::string name; // the engine's name for it, what setVoice takes
        std::string language; // BCP 47 ("zh-CN", "en-GB"), "" when the engine does not say
        Gender gender = Gender::Unknown;

        friend bool operator==(const Voice &, const Voice &) = default;
    };

    enum class Status {
        Starting, // the engine is being started; nothing is known yet
        Ready, // it can speak
        NoEngine, // no speech engine is installed, or none answers
        EngineFailed, // an engine is there but could not be started or stopped working
        NotBuilt, // this build of the program has no speech engine at all (nothing to install)
    };

    // Told about what the speaker does; every call comes from the event loop.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // status(), detail() or voices() changed.
        virtual void speakerStatusChanged() = 0;
        // The piece `say` gave this number to has been spoken to its end.
        virtual void pieceFinished(std::uint64_t piece) = 0;
        // The piece could not be spoken; the engine's own words (not for the user).
        virtual void pieceFailed(std::uint64_t piece, const std::string &reason) = 0;
    };

    virtual ~Speaker() = default;

    // One listener at a time (null for none); it must outlive the speaker or be unset first.
    virtual void setListener(Listener *listener) = 0;
    // Starts the engine if that has not happened yet. Making a speaker starts nothing, so that
    // a program that never speaks never starts an engine.
    virtual void start() = 0;

    virtual Status status() const = 0;
    // The engine's own words on why it is not Ready, for a tooltip's detail ("" when Ready).
    virtual std::string detail() const = 0;
    // The installed voices, in the engine's order; empty until Ready.
    virtual std::vector<Voice> voices() const = 0;

    // For the pieces said from now on; what is being said keeps its voice and rate. The name
    // is one of voices(); "" is the engine's default voice. The rate goes from -1 (slowest)
    // through 0 (normal) to 1 (fastest).
    virtual void setVoice(const std::string &name) = 0;
    virtual void setRate(double rate) = 0;

    // Speaks `text` (UTF-8), replacing whatever is being said or paused (which then reports
    // nothing more). Returns the piece's number, never 0.
    virtual std::uint64_t say(std::string_view text) = 0;
    // Silence at once. Engines pause only at their own boundaries, so resume() speaks the
    // paused piece again from its start; it finishes under its number as usual.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Silence; the current piece reports nothing more.
    virtual void stop() = 0;

    // The system's engine (Qt TextToSpeech).
    static std::unique_ptr<Speaker> system();
};
