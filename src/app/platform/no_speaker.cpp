#include "platform/speaker.h"

namespace {

// A build without Qt TextToSpeech: nothing can be read aloud, and the buttons say so.
class NoSpeaker final : public Speaker
{
public:
    void setListener(Listener *) override {}
    void start() override {}
    Status status() const override { return Status::NotBuilt; }
    std::string detail() const override { return "built without Qt TextToSpeech"; }
    std::vector<Voice> voices() const override { return {}; }
    void setVoice(const std::string &) override {}
    void setRate(double) override {}
    std::uint64_t say(std::string_view) override { return ++m_last; }
    void pause() override {}
    void resume() override {}
    void stop() override {}

private:
    std::uint64_t m_last = 0;
};

} // namespace

std::unique_ptr<Speaker> Speaker::system()
{
    return std::make_unique<NoSpeaker>();
}
