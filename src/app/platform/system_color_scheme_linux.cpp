// The desktop portal's colour scheme over the session bus: asked with asynchronous calls only,
// followed through its SettingChanged signal.
#include "platform/system_color_scheme.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <optional>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

constexpr int kCallTimeoutMs = 2000;

// color-scheme: 1 prefers dark, 2 prefers light, 0 no preference (light). The portal's Read
// wraps the value in one variant more than ReadOne does; both are taken.
std::optional<bool> darkFrom(QVariant value)
{
    for (int depth = 0; depth < 4; ++depth) {
        if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
            continue;
        }
        if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            if (argument.currentType() != QDBusArgument::VariantType)
                return std::nullopt;
            value = qdbus_cast<QDBusVariant>(argument).variant();
            continue;
        }
        break;
    }
    if (value.metaType() != QMetaType::fromType<uint>())
        return std::nullopt;
    return value.toUInt() == 1;
}

} // namespace

namespace system_color_scheme {

// Asks the portal and listens to it; a QObject for the bus's signal.
class PortalWatcher final : public QObject
{
    Q_OBJECT

public:
    explicit PortalWatcher(SystemColorScheme::Listener listener)
        : listener(std::move(listener))
    {}

    void start()
    {
        bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            report(false);
            return;
        }
        // Connected before asking, so that no change falls between the answer and the signal.
        // The slot's argument type must be known by name before the bus can match it.
        qRegisterMetaType<QDBusVariant>();
        bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
        ask(QStringLiteral("ReadOne"));
    }

    SystemColorScheme::Listener listener;
    QDBusConnection bus{QString()};
    bool dark = false;
    bool answered = false;

public slots:
    void settingChanged(const QString &settingNamespace, const QString &key, const QDBusVariant &value)
    {
        if (settingNamespace != kNamespace || key != kKey)
            return;
        if (const std::optional<bool> changed = darkFrom(QVariant::fromValue(value)))
            report(*changed);
    }

private:
    void ask(const QString &method)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call.setArguments({kNamespace, kKey});
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *done) {
            done->deleteLater();
            const QDBusMessage reply = done->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                // A change signalled meanwhile is newer than this answer.
                if (!answered)
                    report(darkFrom(reply.arguments().constFirst()).value_or(false));
                return;
            }
            // Portals older than ReadOne know only Read.
            if (method == QLatin1String("ReadOne")
                && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                ask(QStringLiteral("Read"));
                return;
            }
            if (!answered)
                report(false);
        });
    }

    void report(bool nowDark)
    {
        const bool first = !answered;
        answered = true;
        if (!first && nowDark == dark)
            return;
        dark = nowDark;
        if (listener)
            listener(dark);
    }
};

} // namespace system_color_scheme

struct SystemColorScheme::State
{
    explicit State(Listener listener)
        : watcher(std::move(listener))
    {}

    system_color_scheme::PortalWatcher watcher;
};

SystemColorScheme::SystemColorScheme(Listener listener)
    : m_state(std::make_unique<State>(std::move(listener)))
{
    m_state->watcher.start();
}

SystemColorScheme::~SystemColorScheme() = default;

bool SystemColorScheme::prefersDark() const
{
    return m_state->watcher.dark;
}

void SystemColorScheme::systemSettingChanged() {}

#include "system_color_scheme_linux.moc"
