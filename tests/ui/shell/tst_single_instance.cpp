// One program per data folder: a later start finds the running one, asks it forward and ends.
#include "shell/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <latch>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void aLaterStartAsksTheRunningProgramForward()
    {
        QTemporaryDir data;
        int forward = 0;
        const auto running = SingleInstance::claim(data.path(), [&forward] { ++forward; });
        QVERIFY(running && running->isListening());

        QVERIFY(SingleInstance::handOverToRunning(data.path()));
        QTRY_COMPARE(forward, 1);
        QVERIFY(SingleInstance::handOverToRunning(data.path()));
        QTRY_COMPARE(forward, 2);
    }

    void programsOfOtherFoldersAreStrangers()
    {
        QTemporaryDir mine;
        QTemporaryDir other;
        int forward = 0;
        const auto running = SingleInstance::claim(other.path(), [&forward] { ++forward; });
        QVERIFY(SingleInstance::socketName(mine.path()) != SingleInstance::socketName(other.path()));
        QVERIFY(!SingleInstance::handOverToRunning(mine.path()));
        QCOMPARE(forward, 0);
    }

    void aSocketLeftByAnEndedProgramIsTakenOver()
    {
        QTemporaryDir data;
        const QString name = SingleInstance::socketName(data.path());
#ifndef Q_OS_WIN
        // What a program killed while running leaves: the socket's file, nobody behind it.
        const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(dead, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(dead);
        QVERIFY(QFile::exists(name));
#endif
        QVERIFY(!SingleInstance::handOverToRunning(data.path()));
        int forward = 0;
        const auto running = SingleInstance::claim(data.path(), [&forward] { ++forward; });
        QVERIFY(running && running->isListening());
        QVERIFY(SingleInstance::handOverToRunning(data.path()));
        QTRY_COMPARE(forward, 1);
    }

    // The program's content is a child of the engine's window: it is that window that comes
    // forward, and the content does not become a native window of its own on the way (which
    // would change how it is drawn and how input reaches it).
    void theWindowThatHoldsTheContentComesForward()
    {
        QTemporaryDir data;
        QWidget window;
        auto *content = new QWidget(&window);
        (new QVBoxLayout(&window))->addWidget(content);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        const auto running = SingleInstance::claim(data.path());
        running->bringForward(*content);

        QVERIFY(SingleInstance::handOverToRunning(data.path()));
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(!content->testAttribute(Qt::WA_NativeWindow));
        QCOMPARE(content->internalWinId(), WId(0));
    }

    // Programs started at the same moment: each may find nobody listening yet. Exactly one
    // ends up listening and the others hand over to it; none takes another's socket away.
    void programsStartedAtOnceAgreeOnOne()
    {
        constexpr int starts = 8;
        for (int round = 0; round < 10; ++round) {
            QTemporaryDir data;
            std::latch ready(starts);
            std::latch decided(starts);
            std::atomic<int> listening = 0;
            std::atomic<int> handedOver = 0;
            std::vector<std::unique_ptr<QThread>> threads;
            for (int i = 0; i < starts; ++i) {
                threads.emplace_back(QThread::create([&] {
                    ready.arrive_and_wait();
                    const auto claimed = SingleInstance::claim(data.path());
                    if (!claimed)
                        ++handedOver;
                    else if (claimed->isListening())
                        ++listening;
                    // Still running while the others decide.
                    decided.arrive_and_wait();
                }));
                threads.back()->start();
            }
            for (const auto &thread : threads)
                QVERIFY(thread->wait(10000));
            QCOMPARE(listening.load(), 1);
            QCOMPARE(handedOver.load(), starts - 1);
        }
    }

    void onlyTheOneRequestIsUnderstood()
    {
        QTemporaryDir data;
        int forward = 0;
        const auto running = SingleInstance::claim(data.path(), [&forward] { ++forward; });
        QLocalSocket stranger;
        stranger.connectToServer(SingleInstance::socketName(data.path()));
        QVERIFY(stranger.waitForConnected(5000));
        QSignalSpy dropped(&stranger, &QLocalSocket::disconnected);
        stranger.write(QByteArray(200, 'x'));
        QVERIFY(dropped.wait());
        QCOMPARE(forward, 0);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
