/*
 * Converts languages to and from their numbers and English names, gives their codes, and checks
 * translation file names. Both tables are indexed by the enum's number, so their order must follow
 * the enum.
 */
#include "presentation/language/language.h"

#include <cctype>

namespace Vantor::Language {

namespace {
constexpr std::array<std::string_view, kLanguageCount> kNames = {"English", "Spanish", "French",
                                                                  "German",  "Italian", "Portuguese"};
constexpr std::array<std::string_view, kLanguageCount> kCodes = {"EN", "ES", "FR", "DE", "IT", "PT"};
}  // namespace

std::string_view NameOf(Language language) {
    // A negative number turns into a huge size_t, so this one comparison rejects it too.
    const auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<Language> LanguageNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Language>(i);
    return std::nullopt;
}

std::optional<Language> LanguageNumbered(int number) {
    if (number < 0 || number >= kLanguageCount) return std::nullopt;
    return static_cast<Language>(number);
}

std::string_view CodeOf(Language language) {
    const auto i = static_cast<size_t>(language);
    return i < kCodes.size() ? kCodes[i] : std::string_view("EN");
}

bool IsSafeTranslationFileName(std::string_view name) {
    if (name.empty()) return false;
    // isalnum is undefined for negative char values, hence the cast. Dots and slashes are refused,
    // so a name cannot lead to another folder.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace Vantor::Language
