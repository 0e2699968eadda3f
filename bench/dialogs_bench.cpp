// Speed of the history and cloud-search dialogs: the history's first painted frame once its
// answer is in (30 days), and one more page of 20 hits appended to a search that already shows
// 1,000, through the real request to a loopback server, laid out and painted. Both must fit in
// one 60 Hz frame (16 ms). Also reports the memory a search holding 1,000 hits takes. Runs on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/history/history_dialog.h"

#include "backend_on_test_server.h"
#include "coro_test.h"
#include "widget_bench_support.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

HistorySummary month()
{
    QJsonArray days;
    for (int d = 0; d < 30; ++d) {
        QJsonArray top;
        for (int t = 0; t < 5; ++t)
            top.append(QJsonObject{
                {"title", u"第 %1 天的第 %2 条要闻：新能源汽车销量同比增长，动力电池装机量创新高"_s.arg(d).arg(t)},
                {"is_important", t == 0}});
        days.append(QJsonObject{{"date", u"2026-11-%1"_s.arg(d + 1, 2, 10, QChar(u'0'))},
                                {"item_count", 20 + d},
                                {"important_count", d % 4},
                                {"top_items", top}});
    }
    return HistorySummary::fromJson(QJsonObject{{"headline", "本月要闻集中在新能源与芯片"},
                                                {"key_points", QJsonArray{"电池产能扩张", "芯片出口管制"}},
                                                {"days", days}});
}

QJsonArray hitPage(int from, int count)
{
    QJsonArray hits;
    for (int i = from; i < from + count; ++i)
        hits.append(
            QJsonObject{{"id", u"h%1"_s.arg(i)},
                        {"title", u"固态电池量产进展第 %1 篇"_s.arg(i)},
                        {"summary", u"多家企业公布固态电池中试线进展，能量密度与循环寿命均有提升，量产时间表提前。"_s},
                        {"source_name", "示例财经"},
                        {"url", u"https://news.example/%1"_s.arg(i)},
                        {"published_at", "2026-12-01T08:00:00Z"}});
    return hits;
}

QList<SearchHit> hits(int from, int count)
{
    QList<SearchHit> result;
    for (const QJsonValue &hit : hitPage(from, count))
        result.append(SearchHit::fromJson(hit.toObject()));
    return result;
}

// The history's answer arrives: cards built, laid out and painted once.
void historyFirstFrame(benchmark::State &state)
{
    BackendOnTestServer backend;
    backend.server.setSilent(true); // the dialog's own fetch never answers
    const HistorySummary summary = month();
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<HistoryDialog>(backend.api, u"2026-11-05"_s);
        dialog->show();
        QApplication::processEvents();
        QImage frame(dialog->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();

        dialog->showSummary(summary);
        dialog->render(&frame);

        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["days"] = 30;
}
BENCHMARK(historyFirstFrame)->Unit(benchmark::kMillisecond);

// "加载更多" on a search showing 1,000 hits: the request, the 20 new rows and one frame.
void appendPageToThousandHits(benchmark::State &state)
{
    BackendOnTestServer backend;
    int served = 0;
    backend.server.setHandler([&served](const RecordedRequest &) {
        const QJsonArray page = hitPage(100'000 + served, 20);
        served += 20;
        return ScriptedResponse::ok(QJsonObject{{"hits", page}, {"total", 1'000'000}, {"truncated", true}});
    });
    const long before = residentKiB();
    CloudSearchDialog dialog(backend.api, u"固态电池"_s, nullptr, [](const QString &) { return true; });
    dialog.show();
    await(dialog.loadFirstPage());
    dialog.appendHits(hits(0, 980));
    QApplication::processEvents();
    const long holding = residentKiB();
    QImage frame(dialog.size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        await(dialog.loadMore());
        dialog.render(&frame);
    }
    state.counters["hits_before"] = 1000;
    state.counters["dialog_rss_MiB_at_1000"] = double(holding - before) / 1024.0;
}
BENCHMARK(appendPageToThousandHits)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
