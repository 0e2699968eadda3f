// Linux stand-in for the Windows per-user data protection: authenticated encryption
// (libsodium's secretbox, XSalsa20-Poly1305) under a random key that belongs to the user and
// lives in a 0600 file outside the data folder: $XDG_CONFIG_HOME/tidewell/token.key, else
// ~/.config/tidewell/token.key. A text protected under one key does not unprotect under another.
#include "core/windows_dpapi.h"

#include "core/base64.h"
#include "core/strict_utf8.h"

#include <sodium.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::size_t nonceSize = crypto_secretbox_NONCEBYTES;
constexpr std::size_t macSize = crypto_secretbox_MACBYTES;

// The key only ever lives in this buffer, which is wiped when it goes out of scope.
class KeyBuffer final
{
public:
    KeyBuffer() = default;
    KeyBuffer(const KeyBuffer &) = delete;
    KeyBuffer &operator=(const KeyBuffer &) = delete;
    ~KeyBuffer() { sodium_memzero(bytes.data(), bytes.size()); }

    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
};

enum class KeyRead { Loaded, Missing, Refused };

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Relative or empty values of the variables are ignored, as the XDG base directory rules ask.
std::string configHome()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config";
    const passwd *entry = getpwuid(geteuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return std::string(entry->pw_dir) + "/.config";
    return {};
}

// Runs read(2) or write(2) until all of `size` bytes are through; false on an error or end of file.
template<typename Transfer, typename Byte>
bool transferFully(Transfer transfer, int fd, Byte *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = transfer(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool readFully(int fd, unsigned char *data, std::size_t size)
{
    return transferFully(::read, fd, data, size);
}

bool writeFully(int fd, const unsigned char *data, std::size_t size)
{
    return transferFully(::write, fd, data, size);
}

// A key file that is not a regular file of exactly the key's size, is a link, belongs to
// someone else or can be read or written by anyone else is refused, never replaced: replacing
// it would silently orphan whatever was protected under it, and a key others can see or plant
// protects nothing.
KeyRead readKey(const std::string &path, KeyBuffer &key)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? KeyRead::Missing : KeyRead::Refused;
    struct stat info
    {};
    const bool fits = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                      && (info.st_mode & 077) == 0 && static_cast<std::size_t>(info.st_size) == key.bytes.size()
                      && readFully(fd, key.bytes.data(), key.bytes.size());
    ::close(fd);
    return fits ? KeyRead::Loaded : KeyRead::Refused;
}

// The key is written completely to a private temporary file (mkstemp creates it 0600) and then
// hard-linked to its name, which fails rather than replaces when another process got there
// first; so the key file never exists half-written and is never overwritten.
bool createKey(const std::string &directory, const std::string &path, KeyBuffer &key)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(directory).parent_path(), error);
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // The folder is the user's alone, whoever made it before.
    struct stat folder
    {};
    if (::lstat(directory.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid()
        || ::chmod(directory.c_str(), 0700) != 0)
        return false;

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool written = ::fchmod(fd, 0600) == 0 && writeFully(fd, key.bytes.data(), key.bytes.size())
                         && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const bool linked = written && closed && ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) {
        // The new name reaches the disk too, not only the key's bytes.
        const int folderFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folderFd >= 0 && ::fsync(folderFd) == 0;
        if (folderFd >= 0)
            ::close(folderFd);
        return synced;
    }
    if (written && closed && linkError == EEXIST)
        return readKey(path, key) == KeyRead::Loaded;
    return false;
}

bool loadKey(KeyBuffer &key, bool createWhenMissing)
{
    const std::string home = configHome();
    if (home.empty())
        return false;
    const std::string directory = home + "/tidewell";
    const std::string path = directory + "/token.key";
    switch (readKey(path, key)) {
    case KeyRead::Loaded:
        return true;
    case KeyRead::Missing:
        return createWhenMissing && createKey(directory, path, key);
    case KeyRead::Refused:
        return false;
    }
    return false;
}

} // namespace

std::optional<std::string> WindowsDpapi::protect(std::string_view utf8Text) noexcept
{
    if (utf8Text.empty())
        return std::nullopt;
    try {
        KeyBuffer key;
        if (!sodiumReady() || !loadKey(key, true))
            return std::nullopt;
        // nonce, then the authenticated cipher text; a fresh random nonce every time.
        std::string sealed(nonceSize + macSize + utf8Text.size(), '\0');
        auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
        randombytes_buf(nonce, nonceSize);
        if (crypto_secretbox_easy(nonce + nonceSize, reinterpret_cast<const unsigned char *>(utf8Text.data()),
                                  utf8Text.size(), nonce, key.bytes.data())
            != 0)
            return std::nullopt;
        return Base64::encode(sealed);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> WindowsDpapi::unprotect(std::string_view base64Text) noexcept
{
    if (base64Text.empty())
        return std::nullopt;
    try {
        const std::optional<std::string> sealed = Base64::decode(base64Text);
        // Anything not longer than nonce and tag holds no text.
        if (!sealed || sealed->size() <= nonceSize + macSize)
            return std::nullopt;
        KeyBuffer key;
        if (!sodiumReady() || !loadKey(key, false))
            return std::nullopt;
        const auto *nonce = reinterpret_cast<const unsigned char *>(sealed->data());
        std::string text(sealed->size() - nonceSize - macSize, '\0');
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(text.data()), nonce + nonceSize,
                                       sealed->size() - nonceSize, nonce, key.bytes.data())
            != 0)
            return std::nullopt;
        if (!StrictUtf8::isValid(text)) {
            sodium_memzero(text.data(), text.size());
            return std::nullopt;
        }
        return text;
    } catch (...) {
        return std::nullopt;
    }
}
