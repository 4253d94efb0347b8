#pragma once

#include <string>
#include <string_view>

#include "platform/files/folders.h"

namespace engine {

// What the phone tells an app about itself that the start-up modules read: the system
// language, by its English name ("Spanish", "German" ...), and whether the internet is
// reachable.
class DeviceInfo {
public:
    DeviceInfo(std::string systemLanguage, bool internetReachable)
        : systemLanguage_(std::move(systemLanguage)), internetReachable_(internetReachable) {}

    // The language of the desktop's locale ($LC_ALL, $LC_MESSAGES, $LANG), "Unknown" if none.
    static std::string LocaleLanguage(const Environment& environment = SystemEnvironment());
    // "es_ES.UTF-8" -> "Spanish"; "Unknown" for codes it does not know.
    static std::string LanguageOfLocale(std::string_view locale);

    const std::string& SystemLanguage() const { return systemLanguage_; }
    bool InternetReachable() const { return internetReachable_; }

    void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
    void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }

private:
    std::string systemLanguage_;
    bool internetReachable_;
};

}  // namespace engine
