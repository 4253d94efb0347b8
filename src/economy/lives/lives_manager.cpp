/*
 * Loads the parameters first and the stored record second, because a new record takes its starting
 * count from LivesParams. Either load may fail without stopping the start: the parameters fall
 * back to the built-in ones, the record to a fresh one, and Init still reports itself initialised.
 */
#include "economy/lives/lives_manager.h"

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_editor_prefs.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"

namespace Vantor::Lives {

void LivesManager::Init() {
    try {
        LivesParams = DataDefaultParamsHelper::GetRemoteParam<LivesDefaultParamFile>(
            RemoteConfigParams::key_lives_params, RemoteConfigParams::file_lives_params);
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
        LivesParams = LivesDefaultParamFile{};
    }
    auto* store = runtime().TryGet<engine::SettingsStore>();
    const auto key = VantorEditorPrefs::lives_key_lives_data;
    if (store && store->HasKey(key)) {
        try {
            Lives = engine::FromJson<LivesGO>(store->GetString(key));
        } catch (const std::exception& e) {
            engine::LogError("Error al parsear datos de vidas " + std::string(key) +
                             ", se crean de nuevo: " + e.what());
            // The fresh record is saved under the same key, replacing the text that did not parse,
            // so the next start does not meet it again.
            StartNewRecord();
        }
    } else {
        StartNewRecord();
    }
    engine::LogInfo("Lives Manager iniciado con éxito");
    ReportInitialized();
}

void LivesManager::StartNewRecord() {
    Lives = LivesGO{};
    Lives.Lives = LivesParams.initialLives;
    Lives.NextLifeTime = 0;
    Save();
}

void LivesManager::Save() {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    // Without a settings store the record exists in memory only.
    if (!store) return;
    store->SetString(VantorEditorPrefs::lives_key_lives_data, engine::ToJson(Lives));
    store->Save();
}

}  // namespace Vantor::Lives
