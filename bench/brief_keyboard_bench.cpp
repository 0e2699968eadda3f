// Moving through a 10,000-item brief with the keyboard: one Down key sent to the real brief
// list of the real brief page, and the repaint it causes, must fit in one 60 Hz frame (16 ms).
// Reports the mean time per step (Google Benchmark's figure) and the slowest step seen.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "api/api_client.h"
#include "api/backend_api.h"
#include "pages/brief/brief_page.h"
#include "widget_bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

constexpr int briefSize = 10'000;

const QStringList words = {u"新能源"_s, u"汽车"_s, u"销量"_s, u"同比"_s, u"增长"_s, u"芯片"_s, u"供应链"_s,
                           u"半导体"_s, u"光伏"_s, u"储能"_s, u"电池"_s, u"出口"_s, u"政策"_s, u"监管"_s,
                           u"市场"_s,   u"企业"_s, u"财报"_s, u"利润"_s, u"订单"_s, u"产能"_s, u"投资"_s};
const QStringList statuses = {u"verified"_s, u"single_source"_s, u"suspicious"_s, u"pending"_s};

QString chinese(QRandomGenerator &random, int characters)
{
    QString text;
    while (text.size() < characters)
        text += words.at(random.bounded(words.size()));
    return text + u'。';
}

// A brief shaped like the backend's: titles, two- to four-line summaries, key points, badges.
DailyBrief makeBrief()
{
    QRandomGenerator random(11);
    QJsonArray items;
    for (int i = 0; i < briefSize; ++i) {
        QJsonArray points;
        for (int p = 0, n = random.bounded(4); p < n; ++p)
            points.append(chinese(random, 14 + random.bounded(30)));
        items.append(QJsonObject{{"id", QString::number(i)},
                                 {"title", chinese(random, 16 + random.bounded(20))},
                                 {"summary", chinese(random, 60 + random.bounded(120))},
                                 {"key_points_zh", points},
                                 {"verification_status", statuses.at(random.bounded(statuses.size()))},
                                 {"confidence", random.generateDouble()},
                                 {"is_important", random.bounded(6) == 0},
                                 {"is_read", random.bounded(4) == 0},
                                 {"sources", QJsonArray{QJsonObject{{"domain", "xinhua.net"}}}}});
    }
    return DailyBrief::fromJson(QJsonObject{{"brief_date", "2026-12-16"},
                                            {"sections", QJsonArray{QJsonObject{{"items", items}}}},
                                            {"stats", QJsonObject{{"item_count", briefSize}, {"verified_count", 10}}}});
}

// CPU time of this thread in ms: the step's own work, without the time other programs took.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QCoro::Task<void> noRefresh()
{
    co_return;
}

// The page as the frame shows it, with today's long brief, every row measured.
struct ShownPage
{
    QTemporaryDir dataDir;
    ApiClient client{u"http://127.0.0.1:9/api/v1"_s, std::chrono::seconds(1)};
    BackendApi api{client, DeviceAccountSettings{}, dataDir.path()};
    BriefPage page{api, noRefresh, [](const QString &) {}};
    QListView *list = nullptr;

    ShownPage()
    {
        page.setToday(makeBrief(), BriefLoadState::Ready, QString());
        page.resize(1120, 860);
        page.show();
        list = page.findChild<QListView *>(u"briefList"_s);
        // Rows are measured in batches while the loop runs; wait until they all are.
        QScrollBar *bar = list->verticalScrollBar();
        for (int stable = 0, last = -1; stable < 50; ++stable) {
            QApplication::processEvents();
            if (bar->maximum() != last) {
                last = bar->maximum();
                stable = 0;
            }
        }
        list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    void press(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(list, &up);
        // The repaint the move asked for (the two cards, or the scrolled viewport).
        QApplication::processEvents();
    }
};

// One Down step, with its repaint, from the top of the brief towards its end.
void downOneCard(benchmark::State &state)
{
    ShownPage shown;
    const int last = shown.list->model()->rowCount() - 1;
    double worstMs = 0;
    double worstCpuMs = 0;
    int overOneFrame = 0;
    QElapsedTimer step;
    for (auto _ : state) {
        if (shown.list->currentIndex().row() >= last) {
            state.PauseTiming();
            shown.press(Qt::Key_Home);
            state.ResumeTiming();
        }
        step.start();
        const double cpuBefore = threadCpuMs();
        shown.press(Qt::Key_Down);
        const double ms = step.nsecsElapsed() / 1e6;
        worstCpuMs = std::max(worstCpuMs, threadCpuMs() - cpuBefore);
        worstMs = std::max(worstMs, ms);
        if (ms > 16.0) {
            ++overOneFrame;
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                qInfo("step to row %d: %.1f ms", shown.list->currentIndex().row(), ms);
        }
    }
    state.counters["steps_over_16ms"] = overOneFrame;
    state.counters["rows"] = briefSize;
    state.counters["worst_step_ms"] = worstMs;
    state.counters["worst_step_cpu_ms"] = worstCpuMs;
}
BENCHMARK(downOneCard)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The far jumps: End and Home across the whole brief, each with its repaint.
void endAndHome(benchmark::State &state)
{
    ShownPage shown;
    for (auto _ : state) {
        shown.press(Qt::Key_End);
        shown.press(Qt::Key_Home);
    }
}
BENCHMARK(endAndHome)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
