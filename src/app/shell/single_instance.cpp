#include "shell/single_instance.h"

#include "core/data_dir.h"
#include "core/tidewell_exception.h"
#include "platform/window_front.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

namespace {

const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
// A local socket answers at once or not at all; this only bounds a program that hangs.
constexpr int kAnswerMs = 1000;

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

SingleInstance::SingleInstance(const QString &dataDirectory, std::function<void()> comeForward, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_comeForward(std::move(comeForward))
{
    const QString name = socketName(dataDirectory);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    try {
        DataDir::ensureExists(dataDirectory); // where the socket may live
    } catch (const FileSystemException &) {
        // Then no socket: a later start runs beside this one, as it did before.
    }
    // Nobody answered there (handOverToRunning said so): a socket file left by a program that
    // ended without removing it.
    if (!m_server->listen(name) && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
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

SingleInstance::SingleInstance(const QString &dataDirectory, QWidget &content, QObject *parent)
    : SingleInstance(
          dataDirectory,
          // The content's own winId() would make it a native child window: the window's id.
          [content = QPointer<QWidget>(&content)] {
              if (content)
                  WindowFront::raise(content->window()->winId());
          },
          parent)
{
}

bool SingleInstance::isListening() const
{
    return m_server->isListening();
}
