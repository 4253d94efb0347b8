#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/module/vantor_module.h"
#include "presentation/language/language.h"

namespace Vantor::Language {

// The loaded translation tables and the text operations the screens call. At start-up it
// first downloads newer translation files through the storage module when the parameter
// file's version is above the stored one.
class LanguageActionManager : public VantorModule {
public:
    static inline LanguageActionManager* instance = nullptr;
    // Raised after the current language has changed and the tables have been reloaded.
    static inline engine::Event<> LanguageChanged;

    static constexpr std::string_view kLanguagesFolder = "Vantor/Languages/";  // in both folders
    static constexpr std::string_view kRemoteLanguagesFolder = "Languages/";

    LanguageActionManager() { moduleType = ModuleType::Languages; }

    void Init() override;

    Language GetLanguage() const;
    void SetLanguage(Language language);

    // The text in the current language, else in the default language, else nothing (also
    // before Init has loaded the tables).
    std::optional<std::string> GetText(std::string_view languageFile, std::string_view textCode) const;
    // The same text as a composite format: "{0}", "{1}" ... replaced by the parameters.
    std::optional<std::string> getTextFormat(std::string_view languageFile, std::string_view textCode,
                                             const std::vector<std::string>& parameters) const;
    // GetText of the shared instance; nothing without one.
    static std::optional<std::string> Text(std::string_view languageFile, std::string_view textCode);

    void LoadLanguageFiles();

    // Keyed by file name, "#" and text code.
    std::unordered_map<std::string, std::string> currLocaleStrings;
    std::unordered_map<std::string, std::string> defaultLocaleStrings;

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    void DownloadTranslationFiles(int version, const std::vector<std::string>& files);
    void FinishInit();
    void LoadLanguageFile(const std::string& name, Language current, std::optional<Language> defaultColumn);

    int downloadsFinished_ = 0;
    int downloadErrors_ = 0;
    bool finished_ = false;
};

// "{0} of {1}" with {"3", "7"} -> "3 of 7"; "{{" and "}}" are braces. A placeholder beyond the
// parameters, or a malformed one, is kept as it is and makes ok false.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& parameters, bool& ok);

}  // namespace Vantor::Language
