#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace Vantor::Language {

// Stored and serialised as its number. The names are the translation files' column headers
// and what the device language is matched against.
enum class Language : int32_t { English = 0, Spanish = 1, French = 2, German = 3, Italian = 4, Portuguese = 5 };
inline constexpr int kLanguageCount = 6;

std::string_view NameOf(Language language);
// The language of that English name ("Spanish"), if it is one of the six.
std::optional<Language> LanguageNamed(std::string_view name);
// The language of that number, if it is one of the six.
std::optional<Language> LanguageNumbered(int number);
// "EN", "ES", "FR", "DE", "IT", "PT": the code the word data uses.
std::string_view CodeOf(Language language);

// The languages parameter file ("languages_params", "Vantor/languages_params.json").
struct LanguagesDefaultParamFile {
    Language defaultLanguage = Language::English;
    int languagesVersionCode = 0;
    std::vector<Language> availableLanguages;
    std::vector<std::string> translationFiles;  // names without folder and extension
};
ENGINE_JSON_RECORD(LanguagesDefaultParamFile, defaultLanguage, languagesVersionCode, availableLanguages,
                   translationFiles)

// A translation file name becomes a path: only letters, digits, "_" and "-" are allowed.
bool IsSafeTranslationFileName(std::string_view name);

}  // namespace Vantor::Language
