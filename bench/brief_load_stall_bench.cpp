// How long the window stops answering while a 10,000-item brief is fetched over loopback,
// read and shown as cards by the real brief page, and how long the whole load takes.
// Goals: no single stall of the event loop longer than 50 ms; the whole load to cards on
// screen within 400 ms. A brief of 50 items is measured alongside, so that it does not get
// slower for the sake of the long one. Then the reading text's size is changed on the loaded
// 10,000-item brief: again no stall over 50 ms while every card is measured anew.
//
// The answer comes from a server on its own thread, so that sending it is not counted as the
// page's stall. Stalls are the gaps between the ticks of a 1 ms timer on the page's thread;
// with STALL_TRACE set, every gap over 20 ms is printed with the moment it ended.

#include "api/api_client.h"
#include "api/backend_api.h"
#include "event_loop_gaps.h"
#include "large_brief_json.h"
#include "pages/brief/brief_page.h"
#include "style/appearance.h"
#include "widget_bench_support.h"

#include "coro_test.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QListView>
#include <QScrollBar>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Answers every request with the same prepared bytes and closes the connection.
class CannedHttpServer final : public QThread
{
public:
    explicit CannedHttpServer(const QByteArray &body)
        : m_response(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ")
                         .append(QByteArray::number(body.size()))
                         .append("\r\nConnection: close\r\n\r\n")
                         .append(body))
    {
        start();
        m_ready.acquire();
    }
    ~CannedHttpServer() override
    {
        quit();
        wait();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Every request is a GET: its head ends the request.
                    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
                    socket->setProperty("head", head);
                    if (head.contains("\r\n\r\n")) {
                        socket->write(m_response);
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        m_ready.release();
        exec();
    }

private:
    const QByteArray m_response;
    QSemaphore m_ready;
    quint16 m_port = 0;
};

QByteArray envelope(int itemCount)
{
    const QJsonObject answer{{"code", 0}, {"message", QJsonValue()}, {"data", largeBriefJson(itemCount)}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void loadToCardsOnScreen(benchmark::State &state)
{
    const int itemCount = int(state.range(0));
    const QByteArray body = envelope(itemCount);
    CannedHttpServer server(body);
    QTemporaryDir home;
    ApiClient client(server.baseUrl(), 20s);
    client.setToken(QStringLiteral("tok"));
    BackendApi api(client, DeviceAccountSettings{}, home.path());

    double longestStall = 0;
    for (auto _ : state) {
        auto page = std::make_unique<BriefPage>(api, nullptr, [](const QString &) {});
        page->resize(1100, 800);
        page->show();
        QApplication::processEvents();

        QElapsedTimer total;
        total.start();
        EventLoopGapRecorder gaps;
        await(page->loadDate(QStringLiteral("2024-05-01")));
        if (qEnvironmentVariableIsSet("STALL_TRACE"))
            fprintf(stderr, "loaded at %.1f ms\n", total.nsecsElapsed() / 1e6);
        // The first frame with cards: painted now rather than at the next update request.
        page->grab();
        gaps.tick();
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        longestStall = std::max(longestStall, gaps.longestMs());

        state.PauseTiming();
        page.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["answer_MiB"] = double(body.size()) / (1024.0 * 1024.0);
}
BENCHMARK(loadToCardsOnScreen)->Arg(10'000)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every card measured with the list's font: the last one is measured last.
bool allMeasured(QListView &list)
{
    const QModelIndex last = list.model()->index(list.model()->rowCount() - 1, 0);
    return list.visualRect(last).isValid() && list.viewport()->updatesEnabled();
}

void waitUntilMeasured(QListView &list)
{
    while (!allMeasured(list))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The reading text made twice as large (or back) while the reader is in the middle of a
// loaded brief: every card is measured again and the reader's card comes back to its place.
// Goal: no stall over 50 ms; the time until the last card is measured is reported too.
void textSizeChange(benchmark::State &state)
{
    const int itemCount = int(state.range(0));
    CannedHttpServer server(envelope(itemCount));
    QTemporaryDir home;
    ApiClient client(server.baseUrl(), 20s);
    client.setToken(QStringLiteral("tok"));
    BackendApi api(client, DeviceAccountSettings{}, home.path());

    auto page = std::make_unique<BriefPage>(api, nullptr, [](const QString &) {});
    page->resize(1100, 800);
    page->show();
    await(page->loadDate(QStringLiteral("2024-05-01")));
    QListView &list = *page->findChild<QListView *>(QStringLiteral("briefList"));
    waitUntilMeasured(list);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    list.setFocus();
    list.setCurrentIndex(list.indexAt(QPoint(10, 10)));
    QApplication::processEvents();

    Appearance &appearance = Appearance::current();
    double longestStall = 0;
    bool larger = true;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        EventLoopGapRecorder gaps;
        appearance.setTextPercent(larger ? 200 : 100);
        waitUntilMeasured(list);
        page->grab(); // the frame with the cards in their place
        gaps.tick();
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        longestStall = std::max(longestStall, gaps.longestMs());
        larger = !larger;
    }
    appearance.resetText();
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(textSizeChange)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
