#include "core/onboarding_prefs.h"

#include "core/atomic_file_writer.h"
#include "core/data_dir.h"

#include <filesystem>
#include <system_error>

OnboardingPrefs::OnboardingPrefs(QString directory)
    : m_directory(std::move(directory))
{}

QString OnboardingPrefs::file() const
{
    return DataDir::filePath(m_directory, QStringLiteral("onboarding_seen"));
}

bool OnboardingPrefs::hasSeen() const
{
    // A missing file (or a missing folder on the way) is an answer; any other failure of the
    // check, such as a folder that may not be searched, is not, and counts as seen.
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::path(file().toStdU16String()), error);
    return exists || error;
}

// The body runs to its end before the first suspension.
QCoro::Task<void> OnboardingPrefs::markSeen() const
{
    try {
        AtomicFileWriter::write(file(), QByteArrayLiteral("1"));
    } catch (...) {}
    co_return;
}
