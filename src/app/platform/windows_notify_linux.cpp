#include "platform/windows_notify.h"

#include "platform/notification_script.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");

// The calls block the calling (UI) thread, so none may take long.
constexpr int kBusQueryTimeoutMs = 1000;
constexpr int kNotifyTimeoutMs = 2000;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QDBusMessage askBus(const QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage query = QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/freedesktop/DBus"),
                                                        kBusService, method);
    query.setArguments(arguments);
    return bus.call(query, QDBus::Block, kBusQueryTimeoutMs);
}

// Running already, or one the bus starts on the first call (as many desktops do).
bool notificationServiceAvailable(const QDBusConnection &bus)
{
    const QDBusMessage owner = askBus(bus, QStringLiteral("NameHasOwner"), {kNotificationService});
    if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool())
        return true;
    const QDBusMessage activatable = askBus(bus, QStringLiteral("ListActivatableNames"), {});
    return activatable.type() == QDBusMessage::ReplyMessage
           && activatable.arguments().value(0).toStringList().contains(kNotificationService);
}

} // namespace

bool WindowsNotify::show()
{
    try {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !notificationServiceAvailable(bus))
            return false;

        QDBusMessage notify = QDBusMessage::createMethodCall(kNotificationService,
                                                             QStringLiteral("/org/freedesktop/Notifications"),
                                                             kNotificationService, QStringLiteral("Notify"));
        // app name, id to replace (none), icon, summary, body, actions, hints, expiry (server's default)
        notify.setArguments({QStringLiteral("Tidewell"), uint(0), QString(), fromUtf8(NotificationScript::title),
                             fromUtf8(NotificationScript::text), QStringList(), QVariantMap(), qint32(-1)});
        return bus.call(notify, QDBus::Block, kNotifyTimeoutMs).type() == QDBusMessage::ReplyMessage;
    } catch (...) {
        return false;
    }
}
