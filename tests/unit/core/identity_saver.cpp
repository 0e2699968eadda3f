// Saves two device identities in turn into the folder it is given, as fast as it can, until it
// is killed; tells its parent once the first save is on disk. Used to kill a save at random
// moments.
#include "core/device_identity.h"
#include "core/file_device_identity_store.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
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
