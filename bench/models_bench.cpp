// Speed of reading a large brief and of the on-device filter at every keystroke.
// Goals: DailyBrief::fromJson of 10,000 items within 30 ms; one filter pass over them
// within 2 ms (median).

#include "models/brief_filter.h"
#include "models/daily_brief.h"

#include "large_brief_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int briefSize = 10'000;

// A brief as one decoded answer.
const QJsonObject &briefJson()
{
    static const QJsonObject json = largeBriefJson(briefSize);
    return json;
}

// The brief as the API client hands it over: decoded from the answer's bytes. Qt keeps
// parsed non-ASCII strings as UTF-8, so reading them converts; an object built in code
// keeps UTF-16 and would flatter fromJson.
const QJsonObject &parsedBriefJson()
{
    static const QJsonObject json
        = QJsonDocument::fromJson(QJsonDocument(briefJson()).toJson(QJsonDocument::Compact)).object();
    return json;
}

const DailyBrief &brief()
{
    static const DailyBrief value = DailyBrief::fromJson(parsedBriefJson());
    return value;
}

const BriefFilter &filter()
{
    static const BriefFilter value(brief());
    return value;
}

void fromJson(benchmark::State &state, const QJsonObject &json)
{
    for (auto _ : state) {
        std::optional<DailyBrief> result = DailyBrief::fromJson(json);
        benchmark::DoNotOptimize(result);
        // Freeing the brief is not part of reading it.
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * briefSize);
}

// For scale: parsing the answer's bytes comes before fromJson in a real load.
void parseAndFromJson(benchmark::State &state)
{
    const QByteArray bytes = QJsonDocument(briefJson()).toJson(QJsonDocument::Compact);
    for (auto _ : state)
        benchmark::DoNotOptimize(DailyBrief::fromJson(QJsonDocument::fromJson(bytes).object()));
    state.counters["bytes"] = double(bytes.size());
}

void prepareFilter(benchmark::State &state)
{
    const DailyBrief &value = brief();
    for (auto _ : state)
        benchmark::DoNotOptimize(BriefFilter(value));
}

// One keystroke: the indexes of the passing items, what the list shows and counts.
void keystroke(benchmark::State &state, const QString &filterText)
{
    const BriefFilter &prepared = filter();
    qsizetype matches = 0;
    for (auto _ : state) {
        const QList<qsizetype> indexes = prepared.matchingIndexes(filterText);
        matches = indexes.size();
        benchmark::DoNotOptimize(indexes.constData());
    }
    state.counters["matches"] = double(matches);
}

// The same keystroke handing out the items themselves.
void keystrokeItems(benchmark::State &state, const QString &filterText)
{
    const BriefFilter &prepared = filter();
    for (auto _ : state)
        benchmark::DoNotOptimize(prepared.filtered(filterText));
}

void registerAll()
{
    const auto measured = [](benchmark::internal::Benchmark *bench) {
        bench->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
    };
    // A long brief is read on several threads: wall-clock time is what the user waits for.
    measured(benchmark::RegisterBenchmark("DailyBrief::fromJson/10000", fromJson, parsedBriefJson())->UseRealTime());
    measured(
        benchmark::RegisterBenchmark("DailyBrief::fromJson/10000/built in code", fromJson, briefJson())->UseRealTime());
    measured(benchmark::RegisterBenchmark("parse+fromJson/10000", parseAndFromJson)->UseRealTime());
    measured(benchmark::RegisterBenchmark("BriefFilter::prepare/10000", prepareFilter));

    // Queries as typed: rare and common Chinese, ASCII in both cases, domains, misses.
    const QList<std::pair<const char *, QString>> queries = {
        {"empty", QString()},
        {"one Chinese char", u"新"_s},
        {"Chinese word", u"新能源"_s},
        {"Chinese phrase", u"芯片供应链"_s},
        {"ASCII upper", u" AI "_s},
        {"ASCII word", u"nvidia"_s},
        {"domain", u"caixin.com"_s},
        {"two words", u"chip demand"_s},
        {"no match Chinese", u"不存在的关键词"_s},
        {"no match ASCII", u"zzzz"_s},
    };
    for (const auto &[name, text] : queries) {
        measured(benchmark::RegisterBenchmark((std::string("keystroke/") + name).c_str(), keystroke, text));
    }
    measured(benchmark::RegisterBenchmark("keystrokeItems/empty", keystrokeItems, QString()));
    measured(benchmark::RegisterBenchmark("keystrokeItems/Chinese word", keystrokeItems, u"新能源"_s));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
