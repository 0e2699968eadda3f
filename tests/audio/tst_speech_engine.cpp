// Reading aloud through the real engine: Qt TextToSpeech, speech-dispatcher and espeak-ng in a
// sound session of the test's own (with_audio_session.sh), the sound recorded from its null
// sink's monitor with parec and measured with sox.
#include "pages/brief/read_aloud_player.h"
#include "pages/brief/read_aloud_script.h"
#include "pages/brief/voice_choice.h"
#include "platform/speaker.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRate = 16000; // samples a second, one channel of 16 bits

QStringList rawFormat()
{
    return {u"-t"_s, u"raw"_s, u"-r"_s, QString::number(kRate), u"-e"_s, u"signed"_s, u"-b"_s,
            u"16"_s, u"-c"_s,  u"1"_s};
}

// What sox's stat effect says of a recording (it writes to standard error).
QString soxStat(const QString &path, const QStringList &effects = {})
{
    QProcess sox;
    sox.start(u"/usr/bin/sox"_s, rawFormat() + QStringList{path, u"-n"_s} + effects + QStringList{u"stat"_s});
    if (!sox.waitForFinished(30000))
        return {};
    return QString::fromUtf8(sox.readAllStandardError());
}

double statValue(const QString &stat, const QString &name)
{
    const QRegularExpression line(QRegularExpression::escape(name) + uR"(:\s+(-?[0-9.]+))"_s);
    const QRegularExpressionMatch match = line.match(stat);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// Whether the last `milliseconds` of the raw recording are silent: the engine has finished and
// the sound server has played out what it held.
bool tailIsSilent(const QString &path, int milliseconds)
{
    QFile file(path);
    const qint64 bytes = qint64(kRate) * 2 * milliseconds / 1000;
    if (!file.open(QIODevice::ReadOnly) || file.size() < bytes)
        return false;
    file.seek(file.size() - bytes);
    const QByteArray tail = file.read(bytes);
    const auto *samples = reinterpret_cast<const qint16 *>(tail.constData());
    for (qsizetype i = 0; i < tail.size() / 2; ++i)
        if (qAbs(samples[i]) > 300)
            return false;
    return true;
}

// Records the session's sink from its monitor into a file until stopped.
class Recording final
{
public:
    explicit Recording(const QString &path)
    {
        m_parec.setStandardOutputFile(path);
        m_parec.start(u"/usr/bin/parec"_s,
                      {u"--device="_s + qEnvironmentVariable("TIDEWELL_AUDIO_SINK") + u".monitor"_s, u"--raw"_s,
                       u"--format=s16le"_s, u"--rate=%1"_s.arg(kRate), u"--channels=1"_s, u"--latency-msec=20"_s});
        m_parec.waitForStarted();
    }
    ~Recording() { stop(); }
    bool isRecording() const { return m_parec.state() == QProcess::Running; }
    void stop()
    {
        if (m_parec.state() == QProcess::NotRunning)
            return;
        m_parec.terminate();
        m_parec.waitForFinished(5000);
    }

private:
    QProcess m_parec;
};

BriefItem sampleCard()
{
    return BriefItem().copyWith({
        .id = u"battery"_s,
        .title = u"电池价格连续下降"_s,
        .summary = u"碳酸锂价格连续三个月回落，电芯成本随之下降。储能项目的招标价格也在走低。"_s,
        .keyPoints = QStringList{u"储能装机量同比增长一倍"_s},
        .verificationStatus = u"verified"_s,
    });
}

} // namespace

class SpeechEngineTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everySyncedVoiceFindsAnInstalledVoice();
    void aCardIsHeardAndTakesLessTimeAtDoubleSpeed();

private:
    std::vector<Speaker::Voice> m_voices;
    QTemporaryDir m_dir;
};

void SpeechEngineTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TIDEWELL_AUDIO_SINK"))
        QSKIP("needs a sound session of its own: run through tests/audio/with_audio_session.sh");
    const std::unique_ptr<Speaker> speaker = Speaker::system();
    speaker->start();
    QTRY_VERIFY_WITH_TIMEOUT(speaker->status() != Speaker::Status::Starting, 30000);
    QVERIFY2(speaker->status() == Speaker::Status::Ready, speaker->detail().c_str());
    m_voices = speaker->voices();
    QVERIFY(!m_voices.empty());
}

void SpeechEngineTest::everySyncedVoiceFindsAnInstalledVoice()
{
    const QStringList synced = {u"中文女声"_s, u"中文男声"_s, u"英文女声"_s, u"英文男声"_s};
    for (const QString &voice : synced) {
        for (const QString &language : {u"zh"_s, u"en"_s}) {
            const std::optional<VoiceChoice> choice = VoiceChoice::choose(m_voices, voice, language);
            QVERIFY2(choice, qPrintable(voice + u" for "_s + language));
            qInfo().noquote() << voice << "reading" << language << "→" << choice->note;
            const auto found = std::find_if(m_voices.begin(), m_voices.end(),
                                            [&](const Speaker::Voice &v) { return v.name == choice->voice; });
            QVERIFY(found != m_voices.end());
            QVERIFY2(QString::fromStdString(found->language).startsWith(language), found->language.c_str());
            // espeak-ng has variants of both genders for every language.
            QCOMPARE(found->gender, voice.endsWith(u"男声"_s) ? Speaker::Gender::Male : Speaker::Gender::Female);
        }
    }
}

void SpeechEngineTest::aCardIsHeardAndTakesLessTimeAtDoubleSpeed()
{
    QMap<double, double> soundSeconds;
    for (const double speed : {1.0, 2.0}) {
        const QString path = m_dir.filePath(u"card-%1.raw"_s.arg(speed));
        Recording recording(path);
        QVERIFY(recording.isRecording());
        // The monitor sends silence from the start: the recording grows once it is connected.
        QTRY_VERIFY_WITH_TIMEOUT(QFile(path).size() > 0, 10000);

        ReadAloudPlayer player(
            Speaker::system(),
            [speed] {
                return std::optional(ReadAloudPlayer::Preferences{u"中文女声"_s, speed});
            },
            nullptr);
        player.warmUp();
        player.readCard(u"2026-05-01"_s, {sampleCard()}, 0);
        QVERIFY(player.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == ReadAloudPlayer::State::Idle, 120000);
        QVERIFY2(player.failure().isEmpty(), qPrintable(player.failure()));
        QTRY_VERIFY_WITH_TIMEOUT(tailIsSilent(path, 500), 20000);
        recording.stop();

        const QString whole = soxStat(path);
        const double peak = statValue(whole, u"Maximum amplitude"_s);
        const double rms = statValue(whole, u"RMS     amplitude"_s);
        QVERIFY2(peak > 0.1 && rms > 0.005, qPrintable(whole));
        // From the first sound to the last: silence trimmed at both ends.
        const QString trimmed = soxStat(path, {u"silence"_s, u"1"_s, u"0.02"_s, u"1%"_s, u"reverse"_s, u"silence"_s,
                                               u"1"_s, u"0.02"_s, u"1%"_s, u"reverse"_s});
        soundSeconds[speed] = statValue(trimmed, u"Length (seconds)"_s);
        qInfo().noquote() << "at" << speed << "x the card sounds for" << soundSeconds[speed] << "s, peak" << peak
                          << "RMS" << rms;
        QVERIFY(soundSeconds[speed] > 1);
    }
    QVERIFY2(soundSeconds[2.0] < 0.75 * soundSeconds[1.0],
             qPrintable(u"%1 s at 2.0x, %2 s at 1.0x"_s.arg(soundSeconds[2.0]).arg(soundSeconds[1.0])));
}

QTEST_GUILESS_MAIN(SpeechEngineTest)
#include "tst_speech_engine.moc"
