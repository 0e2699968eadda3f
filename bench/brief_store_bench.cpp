// The local store of briefs on the start-up path: reading today's entry (the file, its check and
// the DailyBrief built from it) for 50 and 10,000 items, and what the store adds to the resident
// set at a brief of 50 items. Goals: 5 ms and 60 ms (median); at most 2 MiB.
//
// For comparison, the same brief read from the backend's JSON answer (parse and fromJson), and
// the write that keeps an entry (encode, write whole, flush to disk, prune).

#include "api/brief_store.h"
#include "api/offline_briefs.h"
#include "models/daily_brief.h"

#include "large_brief_json.h"
#include "resident_memory.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const AccountKey account = AccountKey::forDevice(QStringLiteral("0123456789abcdef0123456789abcdef"));

// The backend's answer of `items` items as the client hands it over (decoded from its bytes).
QByteArray answerBytes(int items)
{
    QJsonObject json = largeBriefJson(items);
    json.insert(QStringLiteral("brief_date"), QDate::currentDate().toString(Qt::ISODate));
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

DailyBrief briefOf(int items)
{
    return DailyBrief::fromJson(QJsonDocument::fromJson(answerBytes(items)).object());
}

// A data folder holding today's entry of `items` items, one per size for the whole run.
QString folderWith(int items)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &folder = folders[items];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const QDateTime now = QDateTime::currentDateTime();
        BriefStore(folder->path()).keep(account, {briefOf(items), now}, true, now);
    }
    return folder->path();
}

void readToday(benchmark::State &state)
{
    const int items = int(state.range(0));
    const BriefStore store(folderWith(items));
    qint64 bytes = QFileInfo(store.entryFile(account, QDate::currentDate())).size();
    for (auto _ : state) {
        std::optional<StoredBrief> entry = store.today(account);
        if (!entry || entry->brief.items().size() != items)
            state.SkipWithError("today's entry did not read back");
        benchmark::DoNotOptimize(entry);
        // Freeing the brief is not part of reading it.
        state.PauseTiming();
        entry.reset();
        state.ResumeTiming();
    }
    state.counters["file bytes"] = double(bytes);
}

void readAnswer(benchmark::State &state)
{
    const QByteArray bytes = answerBytes(int(state.range(0)));
    for (auto _ : state) {
        std::optional<DailyBrief> brief = DailyBrief::fromJson(QJsonDocument::fromJson(bytes).object());
        benchmark::DoNotOptimize(brief);
        state.PauseTiming();
        brief.reset();
        state.ResumeTiming();
    }
    state.counters["answer bytes"] = double(bytes.size());
}

void keepToday(benchmark::State &state)
{
    const DailyBrief brief = briefOf(int(state.range(0)));
    QTemporaryDir folder;
    BriefStore store(folder.path());
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTime();
        store.keep(account, {brief, now}, true, now);
    }
}

QCoro::Task<void> useTheStore(OfflineBriefs &store)
{
    QCoro::Task<std::optional<StoredBrief>> reading = store.today(account);
    const std::optional<StoredBrief> entry = co_await std::move(reading);
    if (entry)
        store.keep(account, entry->brief, true);
    co_await store.settled();
}

// What a start adds by using the store, measured first in the process: its worker thread, the
// code that runs, today's entry read and kept again, and the brief it holds.
void residentCost(benchmark::State &state)
{
    const QString folder = folderWith(50);
    long added = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        OfflineBriefs store(folder);
        QCoro::waitFor(useTheStore(store));
        added = residentKiB() - before;
    }
    state.counters["resident KiB added"] = double(added);
}

void registerAll()
{
    benchmark::RegisterBenchmark("store/resident cost/50 items", residentCost)->Iterations(1);
    for (const int items : {50, 10'000}) {
        const auto measured = [items](benchmark::internal::Benchmark *bench) {
            bench->Arg(items)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(15)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
        };
        measured(benchmark::RegisterBenchmark("store/read today", readToday));
        measured(benchmark::RegisterBenchmark("answer/parse+fromJson", readAnswer));
        measured(benchmark::RegisterBenchmark("store/keep today", keepToday));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
