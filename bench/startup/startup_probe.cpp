// Measures programs from process start to their first frame on screen, and their peak memory
// at that point, several times each and interleaved so that all see the same machine state.
//
//   startup_probe [--runs N] [--settle-ms M] PROGRAM...
//
// The first frame is the first flush of a top-level window's backing store, which Qt logs
// under qt.widgets.painting for every widgets program alike; the log line carries the
// monotonic clock, read here too just before the program is started. A program that announces
// "today's brief shown" on standard error (tidewell does when asked to, as here) also gets
// the time of that line. Peak memory is VmHWM of the process, read M milliseconds after the
// later of the two. Ratios are against the first program.
//
// With --timeline, the programs' start-up marks (the "tidewell.startup" logging category) are
// collected too, and the median time of each is printed per program in the order first seen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Sample
{
    double firstFrameMs = 0;
    double peakMiB = 0;
    std::optional<double> briefShownMs;
    std::map<QString, double> marks; // first time each start-up mark was seen
};

struct Options
{
    int runs = 9;
    int settleMs = 500;
    bool timeline = false;
};

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

std::optional<double> peakMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression hwm(QStringLiteral("^VmHWM:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() / 1024.0;
}

std::optional<Sample> measure(const QString &program, const Options &options)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), options.timeline
                                                       ? QStringLiteral("qt.widgets.painting=true;tidewell.startup.info=true")
                                                       : QStringLiteral("qt.widgets.painting=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time boot} %{category} %{message}"));
    env.insert(QStringLiteral("TIDEWELL_ANNOUNCE_BRIEF_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);

    static const QRegularExpression flush(QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) qt\\.widgets\\.painting Flushing "));
    static const QRegularExpression mark(QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) tidewell\\.startup (.*)$"));
    std::map<QString, double> marks;
    const double startedMs = monotonicMs();
    const auto noteMark = [&marks, startedMs](const QByteArray &line) {
        const QRegularExpressionMatch match = mark.match(QString::fromUtf8(line).trimmed());
        if (match.hasMatch())
            marks.try_emplace(match.captured(3), match.captured(1).toDouble() * 1000 + match.captured(2).toDouble() - startedMs);
    };
    process.start(program, {});
    std::optional<Sample> sample;
    std::optional<double> briefShownMs;
    QElapsedTimer waited;
    waited.start();
    while (!sample && waited.elapsed() < 30000 && process.waitForReadyRead(30000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            noteMark(line);
            // The brief may be ready before the window first reaches the screen.
            if (line.contains("today's brief shown"))
                briefShownMs = monotonicMs() - startedMs;
            const QRegularExpressionMatch match = flush.match(QString::fromUtf8(line));
            if (match.hasMatch()) {
                const double frameMs = match.captured(1).toDouble() * 1000 + match.captured(2).toDouble();
                sample = Sample{frameMs - startedMs, 0, std::nullopt};
                break;
            }
        }
    }
    if (sample) {
        // Give a program that loads a brief a moment to announce it. On screen it is no earlier
        // than the first frame.
        if (briefShownMs)
            sample->briefShownMs = std::max(*briefShownMs, sample->firstFrameMs);
        QElapsedTimer briefWait;
        briefWait.start();
        while (!sample->briefShownMs && briefWait.elapsed() < 3000 && process.waitForReadyRead(100)) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine();
                noteMark(line);
                if (line.contains("today's brief shown")) {
                    sample->briefShownMs = monotonicMs() - startedMs;
                    break;
                }
            }
        }
        // Keep draining the log while the program settles so that it never blocks on the pipe.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < options.settleMs) {
            process.waitForReadyRead(int(options.settleMs - settling.elapsed()));
            while (process.canReadLine())
                noteMark(process.readLine());
        }
        process.readAll();
        sample->marks = std::move(marks);
        const std::optional<double> peak = peakMiB(process.processId());
        sample->peakMiB = peak.value_or(0);
        if (!peak)
            sample.reset();
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each mark's median over the runs that reached it, in the order of the medians, with the first
// frame and the brief among them.
void printTimelines(const QStringList &programs, const std::vector<std::vector<Sample>> &samples)
{
    for (int i = 0; i < programs.size(); ++i) {
        std::map<QString, std::vector<double>> times;
        for (const Sample &sample : samples[i]) {
            for (const auto &[name, ms] : sample.marks)
                times[name].push_back(ms);
            times[QStringLiteral("== first frame on screen")].push_back(sample.firstFrameMs);
            if (sample.briefShownMs)
                times[QStringLiteral("== today's brief on screen")].push_back(*sample.briefShownMs);
        }
        std::vector<std::pair<double, QString>> rows;
        for (const auto &[name, values] : times)
            rows.emplace_back(median(values), name);
        std::sort(rows.begin(), rows.end());
        std::printf("\ntimeline of %s (medians, ms from process start)\n", qPrintable(QFileInfo(programs.at(i)).fileName()));
        double previous = 0;
        for (const auto &[ms, name] : rows) {
            std::printf("%9.1f  %+8.1f  %s\n", ms, ms - previous, qPrintable(name));
            previous = ms;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    Options options;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--timeline")) {
            options.timeline = true;
            continue;
        }
        if (args.isEmpty())
            break;
        if (option == QLatin1String("--runs"))
            options.runs = std::max(1, args.takeFirst().toInt());
        else if (option == QLatin1String("--settle-ms"))
            options.settleMs = std::max(0, args.takeFirst().toInt());
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: startup_probe [--runs N] [--settle-ms M] [--timeline] PROGRAM...\n");
        return 2;
    }

    std::vector<std::vector<Sample>> samples(args.size());
    // One warm-up run each (file cache, fontconfig cache), then interleaved runs.
    for (int round = -1; round < options.runs; ++round) {
        for (int i = 0; i < args.size(); ++i) {
            const std::optional<Sample> sample = measure(args.at(i), options);
            if (!sample) {
                std::fprintf(stderr, "%s: no first frame seen\n", qPrintable(args.at(i)));
                return 1;
            }
            if (round >= 0)
                samples[i].push_back(*sample);
        }
    }

    std::printf("%-28s %14s %10s %14s %10s %14s %10s\n", "program", "first frame", "ratio", "peak memory", "ratio",
                "brief shown", "ratio");
    double baseFrame = 0;
    double baseMemory = 0;
    for (int i = 0; i < args.size(); ++i) {
        std::vector<double> frames;
        std::vector<double> memory;
        std::vector<double> briefs;
        for (const Sample &sample : samples[i]) {
            frames.push_back(sample.firstFrameMs);
            memory.push_back(sample.peakMiB);
            if (sample.briefShownMs)
                briefs.push_back(*sample.briefShownMs);
        }
        const double frame = median(frames);
        const double peak = median(memory);
        if (i == 0) {
            baseFrame = frame;
            baseMemory = peak;
        }
        std::printf("%-28s %11.1f ms %9.2fx %10.1f MiB %9.2fx", qPrintable(QFileInfo(args.at(i)).fileName()),
                    frame, frame / baseFrame, peak, peak / baseMemory);
        if (briefs.size() == samples[i].size() && !briefs.empty()) {
            const double brief = median(briefs);
            std::printf(" %11.1f ms %9.2fx", brief, brief / baseFrame);
        }
        std::printf("\n");
    }
    std::printf("medians of %d runs each, interleaved, after one warm-up run\n", options.runs);
    if (options.timeline)
        printTimelines(args, samples);
    return 0;
}
