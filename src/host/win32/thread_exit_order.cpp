#include "thread_exit_order.h"

#include <cxxabi.h>

namespace {

void NoThreadExitWork(void *) {}

} // namespace

void RunThreadLocalDestructorsBeforeTheirStorageGoes()
{
    __cxxabiv1::__cxa_thread_atexit(NoThreadExitWork, nullptr, nullptr);
}
