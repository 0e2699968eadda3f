// BriefCodec::decode, the binary form of the local store's briefs, on arbitrary bytes (what a
// damaged file that still passed its checksum would hold). Whatever it accepts must write the
// same bytes back and read back to the same brief.
#include "fuzz_check.h"
#include "models/brief_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DailyBrief> brief = BriefCodec::decode(bytes);
    if (!brief)
        return 0;
    const QByteArray written = BriefCodec::encode(*brief);
    FUZZ_CHECK(written == bytes);
    FUZZ_CHECK(BriefCodec::decode(written) == brief);
    return 0;
}
