// FileAuthSessionStore::load on an arbitrary auth_session.json: the protected token of
// version 2 files and the plain token of older ones.
#include "core/file_auth_session_store.h"
#include "scratch_folder.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace {

ScratchFolder *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    folder = startFileHarness(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FUZZ_CHECK(folder->write(QStringLiteral("auth_session.json"), data, size));
    FileAuthSessionStore store(folder->readFolder());
    const std::optional<AuthSession> session = QCoro::waitFor(store.load());
    if (!session)
        return 0;

    // A session always has a token, and its text form does not depend on it.
    FUZZ_CHECK(!session->token().isEmpty());
    FUZZ_CHECK(session->toString() == AuthSession(QString(), session->userId(), session->email()).toString());

    // Saving protects the token; loading the saved file gives the same session back. Not for
    // texts with a lone surrogate (a "\ud800" escape in the file): they have no UTF-8 form, so
    // saving replaces it, and such a session comes back changed.
    FileAuthSessionStore saved(folder->savedFolder());
    QCoro::waitFor(saved.save(*session));
    if (session->token().isValidUtf16() && session->userId().isValidUtf16() && session->email().isValidUtf16())
        FUZZ_CHECK(QCoro::waitFor(saved.load()) == session);
    return 0;
}
