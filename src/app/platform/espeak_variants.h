#pragma once

#include "platform/speaker.h"

#include <string>
#include <unordered_map>

// The genders of espeak-ng's voice variants. Through speech-dispatcher, espeak-ng offers every
// language once plain and once with each variant ("Chinese (Mandarin, latin as English)+female2"),
// and says nothing of their genders; its variant files do ("gender female").
class EspeakVariants final
{
public:
    // Reads the variant files of the first espeak-ng data folder found: $ESPEAK_DATA_PATH's,
    // then the usual places of the system. Nothing found leaves the table empty.
    static EspeakVariants installed();
    // Reads the variant files in `folder` (a "voices/!v" folder).
    static EspeakVariants fromFolder(const std::string &folder);

    bool isEmpty() const { return m_genders.empty(); }
    // The gender of the variant named `name` (as the variant file names itself, any case).
    Speaker::Gender genderOf(const std::string &name) const;
    // Whether a variant's name is one of espeak-ng's own numbered ones ("female2", "male1"):
    // plain voices rather than characters ("whisper", "Demonic").
    static bool isNumbered(const std::string &name);

private:
    std::unordered_map<std::string, Speaker::Gender> m_genders; // by lower-case name
};
