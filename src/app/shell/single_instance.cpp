#include "shell/single_instance.h"

#include "core/data_dir.h"
#include "core/tidewell_exception.h"
#include "platform/window_front.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace {

const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
// A local socket answers at once or not at all; this only bounds a program that hangs.
constexpr int kAnswerMs = 1000;
// Another start holds the lock for one look and one listen: well below this.
constexpr int kLockWaitMs = 5000;

// Takes the lock, waiting in short steps while another start holds it (QLockFile's own wait
// doubles its pauses up to seconds; this one is held for a moment only). False when it is not
// free in time or cannot be made at all.
bool takeLock(QLockFile &lock)
{
    const QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

QString SingleInstance::socketName(const QString &dataDirectory)
{
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(QDir(dataDirectory).absolutePath()).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(24);
    const QString name = QStringLiteral("tidewell-") + QString::fromLatin1(key);
#ifdef Q_OS_WIN
    return name;
#else
    // The runtime folder is the user's own (0700): nobody else can put a socket there first.
    // Without one, the data folder (owner-only too).
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir(runtime.isEmpty() || !QDir::isAbsolutePath(runtime) ? dataDirectory : runtime).filePath(name);
#endif
}

bool SingleInstance::handOverToRunning(const QString &dataDirectory)
{
    WindowFront::allowRunningProgramToComeForward();
    QLocalSocket running;
    running.connectToServer(socketName(dataDirectory));
    if (!running.waitForConnected(kAnswerMs))
        return false;
    running.write(kComeForward);
    running.waitForBytesWritten(kAnswerMs);
    running.disconnectFromServer();
    return true;
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString &dataDirectory, std::function<void()> comeForward)
{
    try {
        DataDir::ensureExists(dataDirectory); // where the lock and perhaps the socket live
    } catch (const FileSystemException &) {
        // Then neither: a later start runs beside this one, as it did before.
    }
    // The look for a running program and the listening are one step under the lock: two
    // programs started at once cannot both find nobody there, and a socket is only ever taken
    // over from a program that is gone.
    QLockFile lock(DataDir::filePath(dataDirectory, QStringLiteral("single_instance.lock")));
    const bool locked = takeLock(lock);
    if (handOverToRunning(dataDirectory))
        return nullptr;
    std::unique_ptr<SingleInstance> instance(new SingleInstance(std::move(comeForward)));
    instance->listen(socketName(dataDirectory), locked);
    return instance;
}

SingleInstance::SingleInstance(std::function<void()> comeForward)
    : m_server(new QLocalServer(this))
    , m_comeForward(std::move(comeForward))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *later = m_server->nextPendingConnection()) {
            connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            connect(later, &QLocalSocket::readyRead, this, [this, later] {
                // Only the one short request is understood; anything else is dropped.
                if (!later->canReadLine()) {
                    if (later->bytesAvailable() > kComeForward.size())
                        later->abort();
                    return;
                }
                if (later->readLine(64) == kComeForward && m_comeForward)
                    m_comeForward();
                later->disconnectFromServer();
            });
        }
    });
}

void SingleInstance::listen(const QString &name, bool locked)
{
    // Nobody answered there (handOverToRunning said so), and under the lock nobody can have
    // begun listening since: a socket file left by a program that ended without removing it.
    // Without the lock it might be another start's, just made: it is left alone.
    if (!m_server->listen(name) && m_server->serverError() == QAbstractSocket::AddressInUseError && locked) {
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
}

void SingleInstance::bringForward(QWidget &content)
{
    // The content's own winId() would make it a native child window: the window's id.
    m_comeForward = [content = QPointer<QWidget>(&content)] {
        if (content)
            WindowFront::raise(content->window()->winId());
    };
}

bool SingleInstance::isListening() const
{
    return m_server->isListening();
}
