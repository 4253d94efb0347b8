/*
 * Turns a locale name into the English name of its language. LocaleLanguage takes the first
 * environment variable that carries a language and passes its value to LanguageOfLocale, which
 * cuts out the code and looks it up in a fixed table.
 */
#include "platform/services/device_info.h"

#include <cctype>
#include <utility>

namespace engine {

std::string DeviceInfo::LanguageOfLocale(std::string_view locale) {
    // The language part of "ll_CC.encoding@modifier".
    const size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and substr takes the whole text. "pt_BR.UTF-8" gives "pt",
    // and "DE" matches the table once it is lowercased.
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},  {"es", "Spanish"},   {"fr", "French"},    {"de", "German"},  {"it", "Italian"},
        {"pt", "Portuguese"}, {"nl", "Dutch"},   {"ca", "Catalan"},   {"ru", "Russian"}, {"pl", "Polish"},
        {"sv", "Swedish"},  {"da", "Danish"},    {"fi", "Finnish"},   {"no", "Norwegian"}, {"nb", "Norwegian"},
        {"tr", "Turkish"},  {"el", "Greek"},     {"cs", "Czech"},     {"hu", "Hungarian"}, {"ro", "Romanian"},
        {"ja", "Japanese"}, {"ko", "Korean"},    {"zh", "Chinese"},   {"ar", "Arabic"},  {"he", "Hebrew"},
    };
    for (const auto& [iso, name] : kNames)
        if (code == iso) return name;
    return "Unknown";
}

std::string DeviceInfo::LocaleLanguage(const Environment& environment) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first usable variable decides, even if its language turns out "Unknown".
        auto value = environment(variable);
        // "C" and "POSIX" say nothing about the user's language.
        if (value && !value->empty() && *value != "C" && *value != "POSIX") return LanguageOfLocale(*value);
    }
    return "Unknown";
}

}  // namespace engine
