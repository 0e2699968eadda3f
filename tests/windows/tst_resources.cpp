// The resources of the built tidewell_windows.exe, read from the file with the system's own
// resource and version functions.
#include "tidewell_version.h"
#include "win_helpers.h"
#include "win_test.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kIconGroup = 101;

#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

std::wstring hostPath()
{
    return wintest::programFolder() + L"tidewell_windows.exe";
}

struct Module
{
    HMODULE handle = LoadLibraryExW(hostPath().c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ~Module()
    {
        if (handle != nullptr)
            FreeLibrary(handle);
    }
};

std::string resourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC resource = FindResourceW(module, name, type);
    if (resource == nullptr)
        return {};
    const void *data = LockResource(LoadResource(module, resource));
    return std::string(static_cast<const char *>(data), SizeofResource(module, resource));
}

std::wstring versionString(const std::vector<char> &block, const std::wstring &name)
{
    void *value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904e4\\" + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"<missing>";
    return std::wstring(static_cast<const wchar_t *>(value));
}

} // namespace

TEST_CASE(iconGroup101HoldsTheTenImages)
{
    Module module;
    REQUIRE(module.handle != nullptr);
    const std::string group = resourceBytes(module.handle, MAKEINTRESOURCEW(kIconGroup), RT_GROUP_ICON);
    REQUIRE(group.size() >= sizeof(GroupIconHeader));
    const auto *header = reinterpret_cast<const GroupIconHeader *>(group.data());
    CHECK_EQ(header->type, WORD(1));
    REQUIRE(header->count == 10);
    REQUIRE(group.size() >= sizeof(GroupIconHeader) + 10 * sizeof(GroupIconEntry));
    const auto *entries = reinterpret_cast<const GroupIconEntry *>(group.data() + sizeof(GroupIconHeader));

    std::multiset<std::pair<int, int>> images; // (size, bits per pixel)
    for (int i = 0; i < 10; ++i) {
        const GroupIconEntry &entry = entries[i];
        const int size = entry.width == 0 ? 256 : entry.width;
        images.insert({size, entry.bitCount});
        // The image itself, and its own header agrees with the group.
        const std::string image = resourceBytes(module.handle, MAKEINTRESOURCEW(entry.id), RT_ICON);
        REQUIRE(image.size() == entry.bytesInResource);
        if (image.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
            CHECK_EQ(size, 256);
            CHECK_EQ(int(static_cast<unsigned char>(image[25])), 6); // colour type RGBA: 32 bits
        } else {
            const auto *bitmap = reinterpret_cast<const BITMAPINFOHEADER *>(image.data());
            CHECK_EQ(int(bitmap->biWidth), size);
            CHECK_EQ(int(bitmap->biBitCount), int(entry.bitCount));
        }
    }
    const std::multiset<std::pair<int, int>> expected = {{256, 32}, {48, 4},  {48, 8}, {48, 32}, {32, 4},
                                                         {32, 8},   {32, 32}, {16, 4}, {16, 8},  {16, 32}};
    CHECK(images == expected);
}

TEST_CASE(manifestAsksForInvokerPerMonitorV2AndWindows10)
{
    Module module;
    REQUIRE(module.handle != nullptr);
    const std::string manifest = resourceBytes(module.handle, MAKEINTRESOURCEW(1), RT_MANIFEST);
    REQUIRE(!manifest.empty());
    CHECK(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>") != std::string::npos);
    CHECK(manifest.find(">PerMonitorV2</dpiAwareness>") != std::string::npos);
    CHECK(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>") != std::string::npos);
}

TEST_CASE(versionBlockCarriesTheReleaseValues)
{
    const DWORD size = GetFileVersionInfoSizeW(hostPath().c_str(), nullptr);
    REQUIRE(size > 0);
    std::vector<char> block(size);
    REQUIRE(GetFileVersionInfoW(hostPath().c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    // major, minor, patch and build of cmake/TidewellVersion.cmake, two to a DWORD
    constexpr DWORD parts[] = {TIDEWELL_VERSION_NUMBER};
    CHECK_EQ(fixed->dwFileVersionMS, DWORD((parts[0] << 16) | parts[1]));
    CHECK_EQ(fixed->dwFileVersionLS, DWORD((parts[2] << 16) | parts[3]));
    CHECK_EQ(fixed->dwProductVersionMS, DWORD((parts[0] << 16) | parts[1]));
    CHECK_EQ(fixed->dwProductVersionLS, DWORD((parts[2] << 16) | parts[3]));

    WORD *translation = nullptr;
    REQUIRE(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
    REQUIRE(length >= 4);
    CHECK_EQ(translation[0], WORD(0x0409));
    CHECK_EQ(translation[1], WORD(0x04E4));

    CHECK(versionString(block, L"FileDescription") == L"Tidewell");
    CHECK(versionString(block, L"ProductName") == L"Tidewell");
    CHECK(versionString(block, L"FileVersion") == L"" TIDEWELL_VERSION_STRING);
    CHECK(versionString(block, L"ProductVersion") == L"" TIDEWELL_VERSION_STRING);
    CHECK(versionString(block, L"InternalName") == L"tidewell_windows");
    CHECK(versionString(block, L"OriginalFilename") == L"tidewell_windows.exe");
    CHECK(versionString(block, L"CompanyName") != L"<missing>");
    CHECK(versionString(block, L"LegalCopyright") != L"<missing>");
}

WINTEST_MAIN()
