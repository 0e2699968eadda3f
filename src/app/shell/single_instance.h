#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QWidget;

// One program per data folder: two on one folder would each make a device identity, and one
// would be lost. The first start listens on a local socket named after the folder (in the
// user's own runtime folder where there is one); a later start finds it there, asks it to
// bring its window to the front and ends.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // Where the programs of `dataDirectory` meet: a path on Linux, a pipe name on Windows.
    static QString socketName(const QString &dataDirectory);

    // True when a program already runs on `dataDirectory`; it has been asked to come forward.
    static bool handOverToRunning(const QString &dataDirectory);

    // Listens for later starts; `comeForward` runs for each. A socket left by a program that
    // has ended is taken over.
    SingleInstance(const QString &dataDirectory, std::function<void()> comeForward, QObject *parent = nullptr);
    // Brings the top-level window that holds `content` forward for each later start.
    SingleInstance(const QString &dataDirectory, QWidget &content, QObject *parent = nullptr);

    bool isListening() const;

private:
    QLocalServer *m_server;
    std::function<void()> m_comeForward;
};
