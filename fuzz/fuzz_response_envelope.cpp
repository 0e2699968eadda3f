// ResponseEnvelope, as the API client uses it on every answer: the body decoded as strict
// UTF-8, then the envelope, its code and the error message built from it. The first byte
// picks the HTTP status, the rest is the body.
#include "api/response_envelope.h"
#include "core/tidewell_exception.h"
#include "fuzz_check.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kStatuses[] = {200, 201, 204, 301, 400, 401, 403, 404, 409, 422, 429, 500, 502, 503};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int status = kStatuses[data[0] % std::size(kStatuses)];
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return 0; // the client rejects the answer before it gets here

    const QJsonObject envelope = ResponseEnvelope::decode(text, status);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    const bool isObject = error.error == QJsonParseError::NoError && document.isObject();
    if (isObject) {
        FUZZ_CHECK(envelope == document.object());
    } else {
        // Anything else becomes an error envelope of our own, well-formed by construction.
        FUZZ_CHECK(envelope.value(QStringLiteral("message")).isString());
        FUZZ_CHECK(!envelope.value(QStringLiteral("message")).toString().isEmpty());
        const int expected = text.isEmpty() && status < 400 ? 0 : -1;
        FUZZ_CHECK(ResponseEnvelope::code(envelope) == expected);
        FUZZ_CHECK(!ResponseEnvelope::describeError(envelope).isEmpty());
    }

    // The backend's own envelopes may hold anything; a wrong type is a FormatException.
    try {
        ResponseEnvelope::code(envelope);
    } catch (const FormatException &) {
        FUZZ_CHECK(isObject);
    }
    try {
        ResponseEnvelope::describeError(envelope);
    } catch (const FormatException &) {
        FUZZ_CHECK(isObject);
    }
    return 0;
}
