// Two helpers of the credential test, each in a process of its own.
//   identity_saver DIR: saves two device identities in turn into DIR, as fast as it can, until it
//     is killed; tells its parent once the first save is on disk. Used to kill a save at random
//     moments.
//   identity_saver --create DIR: says "ready", waits for a line on its input, then loads or
//     makes DIR's identity and prints its device id. Used to start several at once.
#include "core/device_identity.h"
#include "core/file_device_identity_store.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--create") == 0) {
        FileDeviceIdentityStore store(QString::fromLocal8Bit(argv[2]));
        std::puts("ready");
        std::fflush(stdout);
        char line[8];
        if (!std::fgets(line, sizeof line, stdin))
            return 2;
        // Runs to its end at once: nothing in it suspends.
        std::optional<DeviceIdentity> identity;
        auto creating = [&]() -> QCoro::Task<void> { identity = co_await store.loadOrCreate(); }();
        if (!identity)
            return 1;
        std::puts(identity->deviceId().toUtf8().constData());
        return 0;
    }
    if (argc != 2)
        return 2;
    FileDeviceIdentityStore store(QString::fromLocal8Bit(argv[1]));
    const DeviceIdentity identities[] = {DeviceIdentity(QString(32, u'a'), QString(64, u'1'), false),
                                         DeviceIdentity(QString(32, u'b'), QString(64, u'2'), false)};
    for (unsigned long long round = 0;; ++round) {
        // Runs to its end at once: the save has no suspension point.
        auto saving = store.save(identities[round % 2]);
        if (round == 0) {
            std::puts("saved");
            std::fflush(stdout);
        }
    }
}
