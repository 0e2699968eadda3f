#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QWidget;

// One program per data folder: two on one folder would each make a device identity, and one
// would be lost. The first start listens on a local socket named after the folder (in the
// user's own runtime folder where there is one); a later start finds it there, asks it to
// bring its window to the front and ends. Each start looks and listens while it holds
// single_instance.lock in the data folder.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // Where the programs of `dataDirectory` meet: a path on Linux, a pipe name on Windows.
    static QString socketName(const QString &dataDirectory);

    // The start of a program on `dataDirectory`: when one runs there already, it is asked to
    // come forward and none is given; else this start listens for later ones (a socket left by
    // a program that has ended is taken over). `comeForward` runs for each later start.
    static std::unique_ptr<SingleInstance> claim(const QString &dataDirectory, std::function<void()> comeForward = {});

    // True when a program already runs on `dataDirectory`; it has been asked to come forward.
    static bool handOverToRunning(const QString &dataDirectory);

    // Later starts bring forward the top-level window that holds `content`.
    void bringForward(QWidget &content);
    bool isListening() const;

private:
    explicit SingleInstance(std::function<void()> comeForward);
    // Takes over a socket left behind only when `locked` (the start holds the lock).
    void listen(const QString &name, bool locked);

    QLocalServer *m_server;
    std::function<void()> m_comeForward;
};
