#pragma once

#include <string>
#include <vector>

#include "framework/module/vantor_module.h"
#include "presentation/language/language.h"

namespace engine {
class DeviceInfo;
class SettingsStore;
}  // namespace engine

namespace Vantor::Language {

// The stored choice, else the device language when `params` offers it, else the default.
Language ChooseLanguage(const engine::SettingsStore* store, const engine::DeviceInfo* device,
                        const LanguagesDefaultParamFile& params);

// The languages parameters and the player's choice of language.
class LanguageManager : public VantorModule {
public:
    static inline LanguageManager* instance = nullptr;

    LanguageManager() { moduleType = ModuleType::Languages; }

    // Reads LanguageParams by the remote key "languages_params".
    void Init() override;

    // Built-in defaults (English, nothing offered) until Init has read the file.
    LanguagesDefaultParamFile LanguageParams;
    std::vector<std::string> gameLanguages;

    // The stored choice, else the device language when it is offered, else the default
    // language; worked out on every call.
    Language CurrentLanguage() const;
    void SetCurrentLanguage(Language language);  // stored and saved
    int LanguagesVersionCode() const;            // stored; 0 when absent
    void SetLanguagesVersionCode(int version);
    const std::vector<Language>& AvailableLanguages() const { return LanguageParams.availableLanguages; }
    const std::vector<std::string>& LocalizationFiles() const { return LanguageParams.translationFiles; }
    Language DefaultLanguage() const { return LanguageParams.defaultLanguage; }

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

}  // namespace Vantor::Language
