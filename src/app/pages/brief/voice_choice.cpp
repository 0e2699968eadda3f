#include "pages/brief/voice_choice.h"

#include "pages/brief/read_aloud_texts.h"

namespace T = ReadAloudTexts;

namespace {

QString primaryOf(const std::string &tag)
{
    return QString::fromStdString(tag).section(QLatin1Char('-'), 0, 0).toLower();
}

// Voices for the language's main region come first: Mandarin of the mainland before Taiwan's,
// British English (espeak-ng's own English; its American and Caribbean voices share one locale).
int regionRank(const std::string &tag, const QString &language)
{
    static const QHash<QString, QString> mainRegion = {{QStringLiteral("zh"), QStringLiteral("CN")},
                                                       {QStringLiteral("en"), QStringLiteral("GB")}};
    const QString region = QString::fromStdString(tag).section(QLatin1Char('-'), 1, 1);
    const auto main = mainRegion.constFind(language);
    return main != mainRegion.cend() && region.compare(*main, Qt::CaseInsensitive) == 0 ? 0 : 1;
}

} // namespace

QString VoiceChoice::languageName(const QString &language)
{
    if (language == QLatin1String("zh"))
        return T::chinese;
    if (language == QLatin1String("en"))
        return T::english;
    return language;
}

std::optional<VoiceChoice> VoiceChoice::choose(const std::vector<Speaker::Voice> &voices, const QString &syncedVoice,
                                               const QString &language)
{
    const bool male = syncedVoice.endsWith(T::male);
    const Speaker::Gender gender = male ? Speaker::Gender::Male : Speaker::Gender::Female;
    const QString wanted = languageName(language) + (male ? T::male : T::female);

    const Speaker::Voice *sameGender = nullptr;
    const Speaker::Voice *sameLanguage = nullptr;
    bool unknownLanguage = false;
    for (const Speaker::Voice &voice : voices) {
        if (voice.language.empty()) {
            unknownLanguage = true;
            continue;
        }
        if (primaryOf(voice.language) != language)
            continue;
        const int rank = regionRank(voice.language, language);
        if (voice.gender == gender && (!sameGender || rank < regionRank(sameGender->language, language)))
            sameGender = &voice;
        if (!sameLanguage || rank < regionRank(sameLanguage->language, language))
            sameLanguage = &voice;
    }
    const QString notFound = T::notFoundPrefix + wanted + T::usingPrefix;
    if (sameGender)
        return VoiceChoice{sameGender->name, T::voicePrefix + wanted + T::voiceNameOpen
                                                 + QString::fromStdString(sameGender->name) + T::voiceNameClose};
    if (sameLanguage)
        return VoiceChoice{sameLanguage->name, notFound + QString::fromStdString(sameLanguage->name)};
    if (unknownLanguage)
        return VoiceChoice{std::string(), notFound + T::defaultVoice};
    return std::nullopt;
}
