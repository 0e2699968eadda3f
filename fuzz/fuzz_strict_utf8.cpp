// StrictUtf8::isValid against Qt's UTF-8 decoder, which follows the same rules of Unicode
// (no overlong forms, surrogates, values past U+10FFFF or cut-off sequences).
#include "core/strict_utf8.h"
#include "fuzz_check.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const bool valid = StrictUtf8::isValid(bytes);

    // Stateless and keeping a byte order mark as a character, like the API client's decoder.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    const QString text = decoder.decode(raw);
    FUZZ_CHECK(valid == !decoder.hasError());

    // Valid input decodes to text that encodes back to the same bytes.
    if (valid)
        FUZZ_CHECK(text.toUtf8() == raw);

    // A valid text stays valid when cut at a character boundary, and a lone continuation
    // byte or a cut-off lead byte appended to it makes it invalid.
    if (valid && !bytes.empty()) {
        std::size_t cut = bytes.size() / 2;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xc0) == 0x80)
            --cut;
        FUZZ_CHECK(StrictUtf8::isValid(bytes.substr(0, cut)));
        FUZZ_CHECK(!StrictUtf8::isValid(std::string(bytes) + "\x80"));
        FUZZ_CHECK(!StrictUtf8::isValid(std::string(bytes) + "\xe4\xb8"));
    }
    return 0;
}
