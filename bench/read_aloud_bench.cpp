// From the 朗读全部 button to the first sound, and the longest stall of the window while it reads
// aloud, on the real brief page with the real engine (Qt TextToSpeech, speech-dispatcher,
// espeak-ng). Goals: the first sound within 300 ms of the click (median of 10); no stall of
// the window's event loop over 16 ms because of speech.
//
// Run it in a sound session of its own, which gives the sink whose monitor it listens to:
//     tests/audio/with_audio_session.sh build/bin/read_aloud_bench
// The first sound is the first sample above the noise floor that the null sink's monitor
// delivers after the click; the monitor is read in chunks of 10 ms, which the figure may
// overstate by up to that much.

#include "api/api_client.h"
#include "api/backend_api.h"
#include "event_loop_gaps.h"
#include "large_brief_json.h"
#include "pages/brief/brief_page.h"
#include "pages/brief/read_aloud_player.h"
#include "platform/speaker.h"
#include "widget_bench_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRate = 16000;
constexpr int kLoud = 600; // well above the null sink's silence (0) and dithering

// The session's sink as it plays, from its monitor, sample by sample as parec delivers them.
class Monitor final
{
public:
    Monitor()
    {
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, [this] { take(); });
        m_parec.start(u"/usr/bin/parec"_s,
                      {u"--device="_s + qEnvironmentVariable("TIDEWELL_AUDIO_SINK") + u".monitor"_s, u"--raw"_s,
                       u"--format=s16le"_s, u"--rate=%1"_s.arg(kRate), u"--channels=1"_s, u"--latency-msec=10"_s});
        m_parec.waitForStarted();
    }
    ~Monitor()
    {
        m_parec.terminate();
        m_parec.waitForFinished(3000);
    }

    // From now on, the first loud sample counts.
    void mark()
    {
        m_mark = m_samples;
        m_firstLoud = -1;
    }
    bool heard() const { return m_firstLoud >= 0; }
    double msFromMarkToSound() const { return double(m_firstLoud - m_mark) * 1000.0 / kRate; }
    // Nothing loud for this long: the sound server has played out everything.
    bool quietFor(int milliseconds) const
    {
        return m_samples > 0 && m_samples - m_lastLoud > qint64(kRate) * milliseconds / 1000;
    }

private:
    void take()
    {
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype count = m_pending.size() / 2;
        const auto *samples = reinterpret_cast<const qint16 *>(m_pending.constData());
        for (qsizetype i = 0; i < count; ++i) {
            if (qAbs(samples[i]) > kLoud) {
                m_lastLoud = m_samples + i;
                if (m_firstLoud < 0 && m_samples + i >= m_mark)
                    m_firstLoud = m_samples + i;
            }
        }
        m_samples += count;
        m_pending.remove(0, count * 2);
    }

    QProcess m_parec;
    QByteArray m_pending;
    qint64 m_samples = 0;
    qint64 m_mark = 0;
    qint64 m_firstLoud = -1;
    qint64 m_lastLoud = 0;
};

// Runs the event loop until `done` or the time is up; false on time-out.
template<typename Done>
bool waitUntil(Done done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QCoro::Task<void> noRefresh()
{
    co_return;
}

void buttonToFirstSound(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("TIDEWELL_AUDIO_SINK")) {
        state.SkipWithError("run it through tests/audio/with_audio_session.sh");
        return;
    }
    QTemporaryDir dataDir;
    ApiClient client(u"http://127.0.0.1:9/api/v1"_s, std::chrono::seconds(1));
    BackendApi api(client, DeviceAccountSettings{}, dataDir.path());
    BriefPage page(api, noRefresh, [](const QString &) {});
    page.setToday(DailyBrief::fromJson(largeBriefJson(20)), BriefLoadState::Ready, QString());
    page.resize(1120, 860);
    page.show();
    auto *player = new ReadAloudPlayer(
        Speaker::system(),
        [] {
            return std::optional(ReadAloudPlayer::Preferences{u"中文女声"_s, 1.0});
        },
        nullptr, &page);
    page.setReadAloud(*player);
    player->warmUp();
    auto *button = page.findChild<QPushButton *>(u"readAllAloud"_s);
    Monitor monitor;
    if (!waitUntil([&] { return button->isEnabled() && player->availability().possible; }, 30000)) {
        state.SkipWithError("the speech engine did not become ready");
        return;
    }
    // A first reading, so that speech-dispatcher has started its synthesiser.
    monitor.mark();
    QTest::mouseClick(button, Qt::LeftButton);
    waitUntil([&] { return monitor.heard(); }, 20000);
    player->stop();

    std::vector<double> firstSound;
    double longestStall = 0;
    for (auto _ : state) {
        waitUntil([&] { return monitor.quietFor(300); }, 20000);
        EventLoopGapRecorder gaps;
        monitor.mark();
        QTest::mouseClick(button, Qt::LeftButton);
        if (!waitUntil([&] { return monitor.heard(); }, 10000)) {
            state.SkipWithError("no sound within 10 s of the click");
            return;
        }
        firstSound.push_back(monitor.msFromMarkToSound());
        state.SetIterationTime(firstSound.back() / 1000.0);
        // Reads on for a while, over several pieces and a card's end: the window keeps ticking.
        waitUntil([] { return false; }, 3000);
        gaps.tick();
        longestStall = std::max(longestStall, gaps.longestMs());
        player->stop();
    }
    std::sort(firstSound.begin(), firstSound.end());
    state.counters["median_first_sound_ms"] = firstSound[firstSound.size() / 2];
    state.counters["slowest_first_sound_ms"] = firstSound.back();
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(buttonToFirstSound)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
