#include "api/stored_brief_at_start.h"

#include "api/brief_store.h"
#include "core/file_auth_session_store.h"
#include "core/file_device_identity_store.h"

#include <QtConcurrent/QtConcurrentRun>

StoredBriefAtStart::Outcome StoredBriefAtStart::read(const QString &dataDirectory)
{
    Outcome outcome;
    // The same choice the session start makes: a stored e-mail session comes first.
    if (const std::optional<AuthSession> session = FileAuthSessionStore(dataDirectory).read())
        outcome.account = AccountKey::forEmailAccount(session->userId(), session->email());
    else if (const std::optional<DeviceIdentity> identity = FileDeviceIdentityStore(dataDirectory).read())
        outcome.account = AccountKey::forDevice(identity->deviceId());
    outcome.today = BriefStore(dataDirectory).today(outcome.account);
    return outcome;
}

QFuture<StoredBriefAtStart::Outcome> StoredBriefAtStart::readInBackground(QString dataDirectory)
{
    return QtConcurrent::run([dataDirectory = std::move(dataDirectory)] { return read(dataDirectory); });
}
