// Speed of the brief's item cards in a long list: measuring rows (what the list does for every
// row of a new brief or a new width) and drawing one scroll step of a 10,000-item brief, which
// must stay well inside one 60 Hz frame (16 ms). Also reports how much memory the list's
// measured rows hold. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "pages/brief/brief_card_tile.h"
#include "pages/brief/brief_item_role.h"
#include "widget_bench_support.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int briefSize = 10'000;
constexpr int pageWidth = 1072; // the page's widest column

const QStringList words = {u"新能源"_s,   u"汽车"_s, u"销量"_s,     u"同比"_s, u"增长"_s, u"芯片"_s, u"供应链"_s,
                           u"半导体"_s,   u"光伏"_s, u"储能"_s,     u"电池"_s, u"出口"_s, u"政策"_s, u"监管"_s,
                           u"市场"_s,     u"企业"_s, u"财报"_s,     u"利润"_s, u"订单"_s, u"产能"_s, u"投资"_s,
                           u"人工智能"_s, u"算力"_s, u"数据中心"_s, u"价格"_s, u"行业"_s, u"需求"_s, u"技术"_s};
const QStringList statuses = {u"verified"_s, u"single_source"_s, u"suspicious"_s, u"pending"_s};

QString chinese(QRandomGenerator &random, int characters)
{
    QString text;
    while (text.size() < characters) {
        text += words.at(random.bounded(words.size()));
        if (random.bounded(8) == 0)
            text += u'，';
    }
    return text + u'。';
}

// Items shaped like the backend's: a title, a two- to four-line summary, up to three key
// points, mostly an impact, two sources; every fifth one translated.
QList<BriefItem> makeItems(int count)
{
    QRandomGenerator random(7);
    QList<BriefItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        QStringList points;
        for (int p = 0, n = random.bounded(4); p < n; ++p)
            points.append(chinese(random, 14 + random.bounded(30)));
        const bool translated = i % 5 == 0;
        items.append(BriefItem().copyWith({
            .id = QString::number(i),
            .title = chinese(random, 16 + random.bounded(20)),
            .summary = chinese(random, 60 + random.bounded(120)),
            .keyPoints = points,
            .impact = random.bounded(3) ? std::optional(chinese(random, 20 + random.bounded(40))) : std::nullopt,
            .sourceDomains = QStringList{u"xinhua.net"_s, u"caixin.com"_s},
            .verificationStatus = statuses.at(random.bounded(statuses.size())),
            .confidence = random.generateDouble(),
            .isImportant = random.bounded(6) == 0,
            .isRead = random.bounded(4) == 0,
            .sourceLanguage = translated ? u"en"_s : u"zh"_s,
            .sourceLanguageName = translated ? u"英文"_s : u"中文"_s,
            .hasTranslation = translated,
        }));
    }
    return items;
}

const QList<BriefItem> &brief()
{
    static const QList<BriefItem> items = makeItems(briefSize);
    return items;
}

class ItemModel final : public QAbstractListModel
{
public:
    explicit ItemModel(const QList<BriefItem> &items)
        : m_items(items)
    {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == BriefItemRole ? QVariant::fromValue(&m_items.at(index.row())) : QVariant();
    }

private:
    const QList<BriefItem> &m_items;
};

void layoutOfOneCard(benchmark::State &state)
{
    const BriefCardFonts fonts(Theme::baseFont());
    qsizetype i = 0;
    for (auto _ : state) {
        const BriefCardLayout layout(BriefCardContent(brief().at(i++ % briefSize)), pageWidth, fonts);
        benchmark::DoNotOptimize(layout.cardHeight());
    }
}
BENCHMARK(layoutOfOneCard)->Unit(benchmark::kMicrosecond);

// The list as the brief page sets it up, shown and laid out once.
void showList(QListView &view, BriefCardTile &tile, ItemModel &model)
{
    view.setItemDelegate(&tile);
    view.setModel(&model);
    view.setResizeMode(QListView::Adjust);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(pageWidth, 860);
    view.show();
    view.doItemsLayout();
    QApplication::processEvents();
}

// Every row of the brief measured by a fresh delegate: what a new brief or a new width costs.
void measureAllRowsCold(benchmark::State &state)
{
    ItemModel model(brief());
    QListView view;
    view.resize(pageWidth, 860);
    QStyleOptionViewItem option;
    option.font = Theme::baseFont();
    option.rect = QRect(0, 0, pageWidth, 100);
    for (auto _ : state) {
        BriefCardTile tile;
        int total = 0;
        for (int row = 0; row < briefSize; ++row)
            total += tile.sizeHint(option, model.index(row)).height();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(measureAllRowsCold)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows measured again at the same width, as after the filter changed the shown rows.
void measureAllRowsCached(benchmark::State &state)
{
    ItemModel model(brief());
    QStyleOptionViewItem option;
    option.font = Theme::baseFont();
    option.rect = QRect(0, 0, pageWidth, 100);
    BriefCardTile tile;
    for (int row = 0; row < briefSize; ++row)
        tile.sizeHint(option, model.index(row));
    for (auto _ : state) {
        int total = 0;
        for (int row = 0; row < briefSize; ++row)
            total += tile.sizeHint(option, model.index(row)).height();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(measureAllRowsCached)->Unit(benchmark::kMillisecond);

// One scroll step of the whole list, drawn into an image the size of the viewport: the work
// of one frame while the user scrolls through the brief.
void scrollStep(benchmark::State &state)
{
    brief();
    const long before = residentKiB();
    ItemModel model(brief());
    QListView view;
    BriefCardTile tile;
    showList(view, tile, model);
    const long measured = residentKiB();

    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.verticalScrollBar();
    const int step = 120;
    for (auto _ : state) {
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        view.viewport()->render(&frame);
    }
    state.counters["rows"] = briefSize;
    state.counters["list_height_px"] = bar->maximum();
    state.counters["rss_growth_MiB"] = double(measured - before) / 1024.0;
}
BENCHMARK(scrollStep)->Unit(benchmark::kMillisecond);

// Paging from the top of the brief to its end, one viewport per frame; reports the time per
// frame and the memory the list holds afterwards (measured rows and cached card layouts).
void pageToTheEnd(benchmark::State &state)
{
    brief(); // the items themselves are not the list's memory
    const long before = residentKiB();
    ItemModel model(brief());
    QListView view;
    BriefCardTile tile;
    showList(view, tile, model);

    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.verticalScrollBar();
    int frames = 0;
    for (auto _ : state) {
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep(), ++frames) {
            bar->setValue(value);
            view.viewport()->render(&frame);
        }
    }
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = benchmark::Counter(frames,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rss_growth_MiB"] = double(residentKiB() - before) / 1024.0;
}
BENCHMARK(pageToTheEnd)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
