#pragma once

#include "platform/speaker.h"

#include <QString>

#include <optional>
#include <vector>

// Which installed voice reads text of one language for the voice the user chose in 我的
// ("中文女声", "中文男声", "英文女声", "英文男声"; anything else counts as 中文女声). The choice
// gives the gender, and its language where the text is in that language; text in another
// language is read by a voice of that language (a Chinese voice cannot read English, nor the
// other way round). Pure.
struct VoiceChoice final
{
    // Best first: the text's language with the wanted gender; then any voice of that language;
    // then, when some voices do not say their language, the engine's default voice. None when
    // every voice says its language and none is of the text's.
    static std::optional<VoiceChoice> choose(const std::vector<Speaker::Voice> &voices, const QString &syncedVoice,
                                             const QString &language);

    // The engine's name of the voice ("" for the default voice).
    std::string voice;
    // For the player's tooltip: which voice reads, and why that one ("音色：中文女声（…）",
    // "未找到中文男声，使用 …").
    QString note;

    // "中文" for zh, "英文" for en, else the language code itself.
    static QString languageName(const QString &language);
};
