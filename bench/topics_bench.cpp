// Speed and memory of the topics page: its first frame once both answers are in (20
// topics, 40 presets), which must fit in one 60 Hz frame (16 ms), and the resident memory
// after switching between the brief and the topics page 100 times, each visit loading the
// page afresh from a loopback server, which must stay flat. Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.

#include "pages/topics/topic_page.h"
#include "shell/home_frame.h"

#include "backend_on_test_server.h"
#include "widget_bench_support.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QJsonArray topicsJson(int count)
{
    QJsonArray topics;
    for (int i = 0; i < count; ++i)
        topics.append(QJsonObject{{"id", u"t%1"_s.arg(i)},
                                  {"name", u"主题 %1"_s.arg(i)},
                                  {"keywords", QJsonArray{"固态电池", "半固态", "硫化物", "锂金属负极", "电解质"}},
                                  {"is_preset", i % 3 == 0},
                                  {"enabled", i % 4 != 0}});
    return topics;
}

QJsonObject presetsJson(int count)
{
    QJsonArray presets;
    for (int i = 0; i < count; ++i)
        presets.append(QJsonObject{{"key", u"p%1"_s.arg(i)}, {"name", u"预设行业 %1"_s.arg(i)}});
    return {{"presets", presets}, {"max_topics", 20}};
}

QList<TopicItem> topics(int count)
{
    QList<TopicItem> result;
    for (const QJsonValue &topic : topicsJson(count))
        result.append(TopicItem::fromJson(topic.toObject()));
    return result;
}

// Both answers are in: cards and chips built, laid out and painted once.
void topicsFirstFrame(benchmark::State &state)
{
    BackendOnTestServer backend;
    backend.server.setSilent(true); // the page's own load never answers
    const QList<TopicItem> shown = topics(20);
    const PresetBundle presets = PresetBundle::fromJson(presetsJson(40));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<TopicPage>(backend.api);
        page->resize(1072, 760);
        page->show();
        QApplication::processEvents();
        QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();

        page->showLists(shown, presets);
        page->render(&frame);

        state.PauseTiming();
        page.reset();
        QApplication::processEvents(); // cards and chips are deleted later
        state.ResumeTiming();
    }
    state.counters["topics"] = 20;
    state.counters["presets"] = 40;
}
BENCHMARK(topicsFirstFrame)->Unit(benchmark::kMillisecond);

// The brief and the topics page in turn, each visit building and loading the page anew.
void switchTabs(benchmark::State &state)
{
    BackendOnTestServer backend;
    backend.server.on("GET", "/topics", ScriptedResponse::ok(topicsJson(20)));
    backend.server.on("GET", "/topics/presets", ScriptedResponse::ok(presetsJson(40)));
    HomeFrame home(
        backend.api, nullptr, [](const QString &) {}, nullptr);
    home.resize(1360, 860);
    home.show();
    const auto visit = [&home] {
        home.setSelectedIndex(HomeFrame::kTopicsIndex);
        auto *page = qobject_cast<TopicPage *>(home.currentPage());
        QSignalSpy redrawn(page, &TopicPage::redrawn);
        while (page->isLoading() && redrawn.wait()) {}
        home.setSelectedIndex(HomeFrame::kBriefIndex);
        QApplication::processEvents();
    };
    for (int i = 0; i < 10; ++i) // caches of fonts, styles and the connection warm up first
        visit();
    const long before = residentKiB();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            visit();
    }
    state.counters["visits"] = 100;
    state.counters["rss_growth_MiB"] = double(residentKiB() - before) / 1024.0;
}
BENCHMARK(switchTabs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
