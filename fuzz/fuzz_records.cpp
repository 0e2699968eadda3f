// Every record the program reads from the backend's JSON, and the update manifest. The first
// byte picks the record ('a' the daily brief, 'b' an item, ... see kReaders), the rest is the
// JSON text. A record that reads without error must write JSON that reads back to the same
// record, and write the same JSON again.
#include "api/session.h"
#include "api/update_check_exception.h"
#include "api/update_manifest.h"
#include "api/user_settings.h"
#include "core/strict_utf8.h"
#include "core/tidewell_exception.h"
#include "fuzz_check.h"
#include "models/brief_item.h"
#include "models/daily_brief.h"
#include "models/history_day.h"
#include "models/history_summary.h"
#include "models/history_top_item.h"
#include "models/search_hit.h"
#include "models/search_result.h"
#include "models/topic_item.h"
#include "models/topic_preset_bundle.h"
#include "models/topic_preset_industry_item.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

template<typename Record, typename... Extra>
void roundTrip(const QJsonObject &json, Extra... extra)
{
    std::optional<Record> first;
    try {
        first.emplace(Record::fromJson(json, extra...));
    } catch (const FormatException &) {
        return;
    }
    const QJsonObject written = first->toJson();
    const Record second = Record::fromJson(written, extra...);
    FUZZ_CHECK(second == *first);
    FUZZ_CHECK(second.toJson() == written);
}

// Records that are only read.
template<typename Record>
void readOnly(const QJsonObject &json)
{
    try {
        Record::fromJson(json);
    } catch (const FormatException &) {}
}

void manifest(const QByteArray &body)
{
    try {
        const std::optional<WindowsUpdate> update = UpdateManifest::read(body, QStringLiteral("0.7.39"));
        FUZZ_CHECK(StrictUtf8::isValid(std::string_view(body.constData(), std::size_t(body.size()))));
        if (update) {
            FUZZ_CHECK(!update->version().isEmpty() && !update->url().isEmpty());
            // A build is never newer than itself.
            FUZZ_CHECK(!UpdateManifest::read(body, update->version()));
        }
    } catch (const UpdateCheckException &error) {
        FUZZ_CHECK(!error.message().isEmpty());
    }
}

using Reader = void (*)(const QJsonObject &);

constexpr Reader kReaders[] = {
    roundTrip<DailyBrief>, // a
    roundTrip<BriefItem>, // b
    roundTrip<HistoryDay>, // c
    roundTrip<HistorySummary>, // d
    roundTrip<HistoryTopItem>, // e
    roundTrip<SearchHit>, // f
    [](const QJsonObject &json) { roundTrip<SearchResult>(json, qint64(0)); }, // g
    [](const QJsonObject &json) { roundTrip<SearchResult>(json, qint64(40)); }, // h
    roundTrip<TopicItem>, // i
    roundTrip<PresetBundle>, // j
    roundTrip<PresetIndustryItem>, // k
    readOnly<Session>, // l
    readOnly<UserSettings>, // m
};
constexpr std::size_t kManifest = std::size(kReaders); // n

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t choice = std::size_t(std::uint8_t(data[0] - 'a')) % (std::size(kReaders) + 1);
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (choice == kManifest) {
        manifest(text);
        return 0;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isObject())
        kReaders[choice](document.object());
    return 0;
}
