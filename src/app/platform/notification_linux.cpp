#include "platform/windows_notify.h"

#include "platform/notification_script.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");

constexpr int kBusQueryTimeoutMs = 1000;
constexpr int kNotifyTimeoutMs = 2000;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Calls `method` and hands its reply to `then` from the event loop; the window's thread never
// waits for the bus.
void callAsync(const QDBusConnection &bus, const QDBusMessage &call, int timeoutMs,
               std::function<void(const QDBusMessage &)> then)
{
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher *finished) {
                         finished->deleteLater();
                         then(finished->reply());
                     });
}

QDBusMessage busQuery(const QString &method, const QVariantList &arguments)
{
    QDBusMessage query = QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/freedesktop/DBus"),
                                                        kBusService, method);
    query.setArguments(arguments);
    return query;
}

void sendNotification(const QDBusConnection &bus, const WindowsNotify::Done &done)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(kNotificationService,
                                                         QStringLiteral("/org/freedesktop/Notifications"),
                                                         kNotificationService, QStringLiteral("Notify"));
    // app name, id to replace (none), icon, summary, body, actions, hints, expiry (server's default)
    notify.setArguments({QStringLiteral("Tidewell"), uint(0), QString(), fromUtf8(NotificationScript::title),
                         fromUtf8(NotificationScript::text), QStringList(), QVariantMap(), qint32(-1)});
    callAsync(bus, notify, kNotifyTimeoutMs,
              [done](const QDBusMessage &reply) { done(reply.type() == QDBusMessage::ReplyMessage); });
}

} // namespace

void WindowsNotify::show(Done done)
{
    if (!done)
        done = [](bool) {};
    try {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            done(false);
            return;
        }
        // Running already, or one the bus starts on the first call (as many desktops do).
        callAsync(bus, busQuery(QStringLiteral("NameHasOwner"), {kNotificationService}), kBusQueryTimeoutMs,
                  [bus, done](const QDBusMessage &owner) {
                      if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool()) {
                          sendNotification(bus, done);
                          return;
                      }
                      callAsync(bus, busQuery(QStringLiteral("ListActivatableNames"), {}), kBusQueryTimeoutMs,
                                [bus, done](const QDBusMessage &names) {
                                    if (names.type() == QDBusMessage::ReplyMessage
                                        && names.arguments().value(0).toStringList().contains(kNotificationService))
                                        sendNotification(bus, done);
                                    else
                                        done(false);
                                });
                  });
    } catch (...) {
        done(false);
    }
}
