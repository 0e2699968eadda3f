#pragma once

#include <QByteArrayView>

#include <cstdint>

// A 64-bit checksum that tells a damaged or truncated file from the one that was written. Not
// a defence against someone who forges files (the folder is the user's own): a check of a few
// milliseconds for ten megabytes, where a cryptographic hash would take several times as long.
class ContentChecksum final
{
public:
    static std::uint64_t of(QByteArrayView bytes);
};
