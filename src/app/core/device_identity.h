#pragma once

#include "core/ordered_json.h"

#include <QJsonObject>
#include <QString>

// The device's own anonymous credentials, made up on first start. Immutable.
class DeviceIdentity final
{
public:
    DeviceIdentity(QString deviceId, QString deviceSecret, bool migrationPending);

    // A new identity from the system's cryptographically secure source: 48 and 64 lowercase
    // hexadecimal characters, migration pending.
    static DeviceIdentity generate();

    // The rules of the identity file: device_id and device_secret must be strings, and
    // migration_pending a boolean, null or missing (null or missing mean pending). Throws
    // FormatException otherwise. Does not check isValid().
    static DeviceIdentity fromJson(const QJsonObject &json);

    QString deviceId() const { return m_deviceId; }
    QString deviceSecret() const { return m_deviceSecret; }
    bool migrationPending() const { return m_migrationPending; }

    // Both id and secret are 32 to 64 characters of letters, digits, '_' and '-'.
    bool isValid() const;

    DeviceIdentity copyWith(bool migrationPending) const;

    // Shows the length of the id, never the id or the secret.
    QString toString() const;

    // version, device_id, device_secret, migration_pending, in this order.
    OrderedJsonObject toJson() const;

    friend bool operator==(const DeviceIdentity &, const DeviceIdentity &) = default;

private:
    static QString randomHex(int count);

    QString m_deviceId;
    QString m_deviceSecret;
    bool m_migrationPending;
};
