// Measures programs from process start to their first frame on screen, and their peak memory
// at that point, several times each and interleaved so that all see the same machine state.
//
//   startup_probe [--runs N] [--settle-ms M] [--timeline] PROGRAM [PROGRAM OPTIONS]...
//
// Each PROGRAM may be followed by options of its own: --label NAME (the name in the table),
// --env VAR=VALUE (set for it; repeatable), --fresh DIR (removed before each of its runs, so
// that every run starts without what the one before left there) and --wait-for TEXT (after the
// first frame, wait up to 10 s for a line on standard error holding TEXT before memory is read;
// "today's brief shown" unless given, "-" for none).
//
// The first frame is the first flush of a top-level window's backing store, which Qt logs
// under qt.widgets.painting for every widgets program alike; the log line carries the
// monotonic clock, read here too just before the program is started. A program that announces
// its brief on standard error (tidewell does when asked to, as here) also gets the time of
// that: "brief shown" is the first of "stored brief shown" (the local store's copy) and
// "today's brief shown" (the backend's answer), never before the first frame; "network brief"
// is the latter, and "after request" how long after the program's first request went out
// (its "request sent" start-up mark) it came. Peak memory is VmHWM of the process, read M
// milliseconds after the last of them. Times are against the first program's first frame;
// memory against the first and the second program (the two floors).
//
// With --timeline, the median time of each start-up mark (the "tidewell.startup" logging
// category, always collected) is printed per program in the order first seen.
#include <QCoreApplication>
#include <QDir>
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
    std::optional<double> briefShownMs; // the first brief of either kind on screen
    std::optional<double> networkBriefMs; // the backend's answer on screen
    std::map<QString, double> marks; // first time each start-up mark was seen
};

struct Program
{
    QString path;
    QString label;
    QStringList environment; // VAR=VALUE
    QStringList fresh; // folders removed before each run
    QString waitFor = QStringLiteral("today's brief shown");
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

std::optional<Sample> measure(const Program &program, const Options &options)
{
    for (const QString &folder : program.fresh)
        QDir(folder).removeRecursively();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("qt.widgets.painting=true;tidewell.startup.info=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time boot} %{category} %{message}"));
    env.insert(QStringLiteral("TIDEWELL_ANNOUNCE_BRIEF_SHOWN"), QStringLiteral("1"));
    for (const QString &variable : program.environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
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
            marks.try_emplace(match.captured(3),
                              match.captured(1).toDouble() * 1000 + match.captured(2).toDouble() - startedMs);
    };
    process.start(program.path, {});
    std::optional<Sample> sample;
    std::optional<double> briefShownMs;
    std::optional<double> networkBriefMs;
    // Either line: the store's copy first, then the backend's answer.
    const auto noteBrief = [&](const QByteArray &line) {
        const bool network = line.contains("today's brief shown");
        if (!network && !line.contains("stored brief shown"))
            return;
        const double now = monotonicMs() - startedMs;
        if (!briefShownMs)
            briefShownMs = now;
        if (network && !networkBriefMs)
            networkBriefMs = now;
    };
    QElapsedTimer waited;
    waited.start();
    while (!sample && waited.elapsed() < 30000 && process.waitForReadyRead(30000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            noteMark(line);
            // The brief may be ready before the window first reaches the screen.
            noteBrief(line);
            const QRegularExpressionMatch match = flush.match(QString::fromUtf8(line));
            if (match.hasMatch()) {
                const double frameMs = match.captured(1).toDouble() * 1000 + match.captured(2).toDouble();
                sample = Sample{frameMs - startedMs, 0, std::nullopt, std::nullopt, {}};
                break;
            }
        }
    }
    if (sample) {
        // Give a program that loads something a moment to announce it.
        bool announced = program.waitFor == QLatin1String("-") || (networkBriefMs && program.waitFor.contains("brief"));
        QElapsedTimer briefWait;
        briefWait.start();
        while (!announced && briefWait.elapsed() < 10000) {
            process.waitForReadyRead(100);
            while (process.canReadLine()) {
                const QByteArray line = process.readLine();
                noteMark(line);
                noteBrief(line);
                announced = announced || QString::fromUtf8(line).contains(program.waitFor);
            }
        }
        // On screen no earlier than the first frame.
        if (briefShownMs)
            sample->briefShownMs = std::max(*briefShownMs, sample->firstFrameMs);
        if (networkBriefMs)
            sample->networkBriefMs = std::max(*networkBriefMs, sample->firstFrameMs);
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
// frame and the briefs among them.
void printTimelines(const std::vector<Program> &programs, const std::vector<std::vector<Sample>> &samples)
{
    for (size_t i = 0; i < programs.size(); ++i) {
        std::map<QString, std::vector<double>> times;
        for (const Sample &sample : samples[i]) {
            for (const auto &[name, ms] : sample.marks)
                times[name].push_back(ms);
            times[QStringLiteral("== first frame on screen")].push_back(sample.firstFrameMs);
            if (sample.briefShownMs)
                times[QStringLiteral("== a brief on screen")].push_back(*sample.briefShownMs);
            if (sample.networkBriefMs)
                times[QStringLiteral("== the backend's brief on screen")].push_back(*sample.networkBriefMs);
        }
        std::vector<std::pair<double, QString>> rows;
        for (const auto &[name, values] : times)
            rows.emplace_back(median(values), name);
        std::sort(rows.begin(), rows.end());
        std::printf("\ntimeline of %s (medians, ms from process start)\n", qPrintable(programs[i].label));
        double previous = 0;
        for (const auto &[ms, name] : rows) {
            std::printf("%9.1f  %+8.1f  %s\n", ms, ms - previous, qPrintable(name));
            previous = ms;
        }
    }
}

// The median of what `value` gives for the samples that have it; none unless all have it.
template<typename Value>
std::optional<double> medianOf(const std::vector<Sample> &samples, Value value)
{
    std::vector<double> values;
    for (const Sample &sample : samples) {
        if (const std::optional<double> v = value(sample))
            values.push_back(*v);
    }
    if (values.empty() || values.size() != samples.size())
        return std::nullopt;
    return median(values);
}

// How long after the first request went out the backend's brief was on screen.
std::optional<double> afterFirstRequest(const Sample &sample)
{
    std::optional<double> firstRequest;
    for (const auto &[name, ms] : sample.marks) {
        if (name.startsWith(QLatin1String("request sent")) && (!firstRequest || ms < *firstRequest))
            firstRequest = ms;
    }
    if (!firstRequest || !sample.networkBriefMs)
        return std::nullopt;
    return *sample.networkBriefMs - *firstRequest;
}

std::optional<std::vector<Program>> parsePrograms(QStringList args)
{
    std::vector<Program> programs;
    while (!args.isEmpty()) {
        const QString word = args.takeFirst();
        if (!word.startsWith(QLatin1String("--"))) {
            programs.push_back(Program{word, QFileInfo(word).fileName(), {}, {}});
            continue;
        }
        if (programs.empty() || args.isEmpty())
            return std::nullopt;
        const QString value = args.takeFirst();
        if (word == QLatin1String("--label"))
            programs.back().label = value;
        else if (word == QLatin1String("--env") && value.contains(u'='))
            programs.back().environment.append(value);
        else if (word == QLatin1String("--fresh"))
            programs.back().fresh.append(value);
        else if (word == QLatin1String("--wait-for"))
            programs.back().waitFor = value;
        else
            return std::nullopt;
    }
    if (programs.empty())
        return std::nullopt;
    return programs;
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
    const std::optional<std::vector<Program>> parsed = parsePrograms(args);
    if (!parsed) {
        std::fprintf(stderr, "usage: startup_probe [--runs N] [--settle-ms M] [--timeline] "
                             "PROGRAM [--label NAME] [--env VAR=VALUE]... [--fresh DIR]... [--wait-for TEXT] ...\n");
        return 2;
    }
    const std::vector<Program> &programs = *parsed;

    std::vector<std::vector<Sample>> samples(programs.size());
    // One warm-up run each (file cache, fontconfig cache), then interleaved runs.
    for (int round = -1; round < options.runs; ++round) {
        for (size_t i = 0; i < programs.size(); ++i) {
            const std::optional<Sample> sample = measure(programs[i], options);
            if (!sample) {
                std::fprintf(stderr, "%s: no first frame seen\n", qPrintable(programs[i].label));
                return 1;
            }
            if (round >= 0)
                samples[i].push_back(*sample);
        }
    }

    std::printf("%-26s %11s %7s %10s %7s %7s %11s %7s %13s %13s\n", "program", "first frame", "ratio", "peak memory",
                "floor 1", "floor 2", "brief shown", "ratio", "network brief", "after request");
    std::vector<double> frames(programs.size());
    std::vector<double> peaks(programs.size());
    for (size_t i = 0; i < programs.size(); ++i) {
        frames[i] = *medianOf(samples[i], [](const Sample &s) { return std::optional(s.firstFrameMs); });
        peaks[i] = *medianOf(samples[i], [](const Sample &s) { return std::optional(s.peakMiB); });
    }
    const double secondFloor = peaks.size() > 1 ? peaks[1] : peaks[0];
    for (size_t i = 0; i < programs.size(); ++i) {
        std::printf("%-26s %8.1f ms %6.2fx %6.1f MiB %6.2fx %6.2fx", qPrintable(programs[i].label), frames[i],
                    frames[i] / frames[0], peaks[i], peaks[i] / peaks[0], peaks[i] / secondFloor);
        const auto column = [](std::optional<double> ms, bool ratioOf = false, double base = 1) {
            if (!ms)
                std::printf(ratioOf ? " %11s %7s" : " %13s", "-", "-");
            else if (ratioOf)
                std::printf(" %8.1f ms %6.2fx", *ms, *ms / base);
            else
                std::printf(" %10.1f ms", *ms);
        };
        column(medianOf(samples[i], [](const Sample &s) { return s.briefShownMs; }), true, frames[0]);
        column(medianOf(samples[i], [](const Sample &s) { return s.networkBriefMs; }));
        column(medianOf(samples[i], afterFirstRequest));
        std::printf("\n");
    }
    std::printf("medians of %d runs each, interleaved, after one warm-up run; ratios against the first program "
                "(memory also against the second)\n",
                options.runs);
    if (options.timeline)
        printTimelines(programs, samples);
    return 0;
}
