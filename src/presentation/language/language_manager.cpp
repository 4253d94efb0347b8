/*
 * Loads the languages parameters, works out the language to show, and keeps the choice and the
 * translation files' version in the settings store. CurrentLanguage hands the store, the device
 * information and LanguageParams to ChooseLanguage on each call, so its answer can change once
 * Init has read the parameters. The getters manage without a store, while the setters ask for it
 * with Get.
 */
#include "presentation/language/language_manager.h"

#include <algorithm>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_editor_prefs.h"
#include "platform/core/log.h"
#include "platform/services/device_info.h"
#include "platform/storage/settings_store.h"

namespace Vantor::Language {

void LanguageManager::Init() {
    try {
        LanguageParams = DataDefaultParamsHelper::GetRemoteParam<LanguagesDefaultParamFile>(
            RemoteConfigParams::key_languages_params, RemoteConfigParams::file_languages_params);
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
        // Back to version 0 and no files, so LanguageActionManager finds nothing to load.
        LanguageParams = LanguagesDefaultParamFile{};
    }
    // Emptied first so that a repeated Init does not add the names twice; a name's position is its
    // language's number.
    gameLanguages.clear();
    for (int i = 0; i < kLanguageCount; ++i) gameLanguages.emplace_back(NameOf(static_cast<Language>(i)));
    engine::LogInfo("Language Manager inicializado");
    ReportInitialized();
}

Language ChooseLanguage(const engine::SettingsStore* store, const engine::DeviceInfo* device,
                        const LanguagesDefaultParamFile& params) {
    const auto key = VantorEditorPrefs::languages_key_curr_language;
    // A stored choice wins even when it is not offered: 3 gives German although availableLanguages
    // may lack it. Only the device language is checked against that list.
    if (store && store->HasKey(key)) {
        // A number that is no language (an older or a broken store) counts as no choice.
        if (auto chosen = LanguageNumbered(store->GetInt(key, -1))) return *chosen;
    }
    auto language = device ? LanguageNamed(device->SystemLanguage()) : std::nullopt;
    if (!language) return params.defaultLanguage;
    const auto& offered = params.availableLanguages;
    if (std::find(offered.begin(), offered.end(), *language) == offered.end()) return params.defaultLanguage;
    return *language;
}

Language LanguageManager::CurrentLanguage() const {
    return ChooseLanguage(runtime().TryGet<engine::SettingsStore>(), runtime().TryGet<engine::DeviceInfo>(),
                          LanguageParams);
}

void LanguageManager::SetCurrentLanguage(Language language) {
    auto& store = runtime().Get<engine::SettingsStore>();
    store.SetInt(VantorEditorPrefs::languages_key_curr_language, static_cast<int>(language));
    store.Save();
}

int LanguageManager::LanguagesVersionCode() const {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    // Without a store the version counts as 0, so any positive version in the parameters is newer.
    return store ? store->GetInt(VantorEditorPrefs::languages_key_curr_versioncode, 0) : 0;
}

void LanguageManager::SetLanguagesVersionCode(int version) {
    auto& store = runtime().Get<engine::SettingsStore>();
    store.SetInt(VantorEditorPrefs::languages_key_curr_versioncode, version);
    store.Save();
}

}  // namespace Vantor::Language
