// WindowsDpapi against Wine's crypt32. Wine's data protection is not bound to the Windows
// user (any user of the prefix can unprotect), so the per-user binding cannot be shown
// here; these cases cover the round trip, the failures and the release of every block.
#include "core/base64.h"
#include "core/windows_dpapi.h"
#include "core/windows_dpapi_calls.h"

#include "win_test.h"

#include <windows.h>

#include <wincrypt.h>

#include <algorithm>

namespace {

const std::string kChinese = "令牌：每日摘要-token_0123456789abcdefABCDEF";

// LocalAlloc and LocalFree through a log; the allocation numbered failAt (1-based) fails.
std::vector<void *> g_allocated;
std::vector<void *> g_freed;
std::vector<bool> g_freedWiped; // per freed block: were all its bytes zero
int g_failAt = 0;
bool g_cryptFails = false;

void *TIDEWELL_WINAPI loggedAlloc(unsigned int flags, std::size_t bytes)
{
    if (int(g_allocated.size()) + 1 == g_failAt) {
        g_allocated.push_back(nullptr);
        return nullptr;
    }
    void *memory = LocalAlloc(flags, bytes);
    g_allocated.push_back(memory);
    return memory;
}

void *TIDEWELL_WINAPI loggedFree(void *memory)
{
    // Our own blocks are checked whole; the system's output bytes as far as the output blob
    // (our third block, still there when they go) counts them: the system may have allocated
    // more, such as the padding it removed.
    const bool ours = std::find(g_allocated.begin(), g_allocated.end(), memory) != g_allocated.end();
    const std::size_t size = ours ? LocalSize(memory) : static_cast<WindowsDataBlob *>(g_allocated.at(2))->cbData;
    const auto *bytes = static_cast<const unsigned char *>(memory);
    g_freed.push_back(memory);
    g_freedWiped.push_back(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; }));
    return LocalFree(memory);
}

int TIDEWELL_WINAPI protectData(WindowsDataBlob *in, const wchar_t *description, WindowsDataBlob *entropy,
                                void *reserved, void *prompt, unsigned long flags, WindowsDataBlob *out)
{
    if (g_cryptFails)
        return 0;
    return CryptProtectData(reinterpret_cast<DATA_BLOB *>(in), description, reinterpret_cast<DATA_BLOB *>(entropy),
                            reserved, static_cast<CRYPTPROTECT_PROMPTSTRUCT *>(prompt), flags,
                            reinterpret_cast<DATA_BLOB *>(out));
}

int TIDEWELL_WINAPI unprotectData(WindowsDataBlob *in, wchar_t **description, WindowsDataBlob *entropy, void *reserved,
                                  void *prompt, unsigned long flags, WindowsDataBlob *out)
{
    return CryptUnprotectData(reinterpret_cast<DATA_BLOB *>(in), description, reinterpret_cast<DATA_BLOB *>(entropy),
                              reserved, static_cast<CRYPTPROTECT_PROMPTSTRUCT *>(prompt), flags,
                              reinterpret_cast<DATA_BLOB *>(out));
}

WindowsDpapiCalls logged(int failAt = 0, bool cryptFails = false)
{
    g_allocated.clear();
    g_freed.clear();
    g_freedWiped.clear();
    g_failAt = failAt;
    g_cryptFails = cryptFails;
    return WindowsDpapiCalls({loggedAlloc, loggedFree, protectData, unprotectData});
}

// Our three blocks, newest first: output blob, input blob, input buffer.
std::vector<void *> oursNewestFirst()
{
    std::vector<void *> blocks;
    for (void *memory : g_allocated) {
        if (memory != nullptr)
            blocks.insert(blocks.begin(), memory);
    }
    return blocks;
}

} // namespace

TEST_CASE(protectedChineseTextComesBackExactly)
{
    const std::optional<std::string> first = WindowsDpapi::protect(kChinese);
    REQUIRE(first.has_value());
    CHECK(Base64::decode(*first).has_value()); // plain ASCII, fit for a JSON string
    CHECK_EQ(WindowsDpapi::unprotect(*first).value_or("<none>"), kChinese);

    const std::optional<std::string> second = WindowsDpapi::protect(kChinese);
    REQUIRE(second.has_value());
    CHECK(*first != *second); // salted: the same text protects differently each time
    CHECK_EQ(WindowsDpapi::unprotect(*second).value_or("<none>"), kChinese);
}

TEST_CASE(emptyGarbageAndNonBase64GiveNone)
{
    CHECK(!WindowsDpapi::protect("").has_value());
    CHECK(!WindowsDpapi::unprotect("").has_value());
    CHECK(!WindowsDpapi::unprotect("not base64 at all!").has_value());
    CHECK(!WindowsDpapi::unprotect("AAAA====").has_value());
    CHECK(!WindowsDpapi::unprotect(Base64::encode("valid Base64, but no protected data")).has_value());

    // A protected text with one byte changed fails its integrity check.
    std::string bytes = Base64::decode(WindowsDpapi::protect(kChinese).value()).value();
    bytes[bytes.size() / 2] ^= 0x5A;
    CHECK(!WindowsDpapi::unprotect(Base64::encode(bytes)).has_value());
}

TEST_CASE(everyBlockIsReleasedInOrderAfterSuccess)
{
    const WindowsDpapiCalls calls = logged();
    const std::optional<std::string> protectedText = calls.protect(kChinese);
    REQUIRE(protectedText.has_value());
    REQUIRE(g_allocated.size() == 3);
    REQUIRE(g_freed.size() == 4);
    // First the system's output bytes, then output blob, input blob, input buffer.
    CHECK(std::find(g_allocated.begin(), g_allocated.end(), g_freed[0]) == g_allocated.end());
    CHECK(g_freed[0] != nullptr);
    CHECK(std::vector<void *>(g_freed.begin() + 1, g_freed.end()) == oursNewestFirst());

    const WindowsDpapiCalls again = logged();
    CHECK_EQ(again.unprotect(*protectedText).value_or("<none>"), kChinese);
    CHECK_EQ(g_freed.size(), std::size_t(4));
    CHECK(std::vector<void *>(g_freed.begin() + 1, g_freed.end()) == oursNewestFirst());
}

TEST_CASE(everyBlockIsReleasedInOrderAfterFailure)
{
    // The system call fails: no output bytes, our three blocks newest first.
    const WindowsDpapiCalls failing = logged(0, true);
    CHECK(!failing.protect(kChinese).has_value());
    CHECK_EQ(g_freed.size(), std::size_t(3));
    CHECK(g_freed == oursNewestFirst());

    const WindowsDpapiCalls garbage = logged();
    CHECK(!garbage.unprotect(Base64::encode("no protected data here")).has_value());
    CHECK(g_freed == oursNewestFirst());

    // An allocation fails part-way: what was allocated before it is released, nothing else.
    for (int failAt = 1; failAt <= 3; ++failAt) {
        const WindowsDpapiCalls calls = logged(failAt);
        CHECK(!calls.protect(kChinese).has_value());
        CHECK_EQ(g_freed.size(), std::size_t(failAt - 1));
        CHECK(g_freed == oursNewestFirst());
    }
}

TEST_CASE(plainTextIsWipedBeforeItsBlocksAreReleased)
{
    // Protect: the plain text is in our input buffer, released last.
    const WindowsDpapiCalls protecting = logged();
    const std::optional<std::string> protectedText = protecting.protect(kChinese);
    REQUIRE(protectedText.has_value());
    REQUIRE(g_freedWiped.size() == 4);
    CHECK(g_freedWiped[3]);

    // Unprotect: the plain text is in the bytes the system handed back, released first.
    const WindowsDpapiCalls unprotecting = logged();
    CHECK_EQ(unprotecting.unprotect(*protectedText).value_or("<none>"), kChinese);
    REQUIRE(g_freedWiped.size() == 4);
    CHECK(g_freedWiped[0]);
}

WINTEST_MAIN()
