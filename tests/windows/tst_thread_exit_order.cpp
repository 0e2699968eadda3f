// At a thread's end, the destructor of a thread_local still finds the thread's other
// thread_locals as the thread left them: libstdc++ runs the destructors before libgcc frees
// their storage. Without RunThreadLocalDestructorsBeforeTheirStorageGoes the destructor reads
// freed storage (here: the marker reads 0, from storage made anew), which is how QtCore's
// regular-expression JIT stack crashed pool threads and hung the program at exit.
#include "thread_exit_order.h"

#include "win_test.h"

#include <windows.h>

#include <thread>

namespace {

// Before main, as the program does first in main: before any thread_local is touched.
const bool g_ordered = (RunThreadLocalDestructorsBeforeTheirStorageGoes(), true);

constexpr int kWritten = 42;
thread_local int t_marker = 0;
int g_seenAtThreadEnd = -1;

struct Witness
{
    ~Witness() { g_seenAtThreadEnd = t_marker; }
};

void threadBody()
{
    static thread_local Witness witness;
    (void)&witness;
    t_marker = kWritten;
}

DWORD WINAPI win32ThreadBody(void *)
{
    threadBody();
    return 0;
}

} // namespace

TEST_CASE(destructors_see_their_storage_when_a_std_thread_ends)
{
    g_seenAtThreadEnd = -1;
    std::thread(threadBody).join();
    CHECK_EQ(g_seenAtThreadEnd, kWritten);
}

// Qt's threads (QThread, the thread pool's) are Win32 threads: their destructors run from
// winpthread's DLL_THREAD_DETACH callback.
TEST_CASE(destructors_see_their_storage_when_a_win32_thread_ends)
{
    g_seenAtThreadEnd = -1;
    HANDLE thread = CreateThread(nullptr, 0, win32ThreadBody, nullptr, 0, nullptr);
    REQUIRE(thread != nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CHECK_EQ(g_seenAtThreadEnd, kWritten);
}

WINTEST_MAIN()
