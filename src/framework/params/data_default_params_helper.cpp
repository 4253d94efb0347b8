/*
 * Supplies the steps that the parameter loader templates share and that do not depend on the
 * record type: finding a text, deciding whether it counts as a value, and throwing when a default
 * file cannot be had. The templates choose the order of the sources and do the deserialising.
 */
#include "framework/params/data_default_params_helper.h"

#include <cctype>

#include "framework/firebase/firebase_core_manager.h"
#include "framework/firebase/firebase_remote_config_manager.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_store.h"

namespace Vantor {

// Trims the view at both ends without copying. " null " is absent, while "{}" is a value. The
// casts matter because isspace is undefined for negative char values.
bool DataDefaultParamsHelper::IsAbsent(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text.empty() || text == "null";
}

bool DataDefaultParamsHelper::ServicesAvailable() { return Firebase::FirebaseCoreManager::ServicesAvailable(); }

engine::RemoteConfigValue DataDefaultParamsHelper::RemoteText(std::string_view paramKey) {
    return Firebase::FirebaseRemoteConfigManager::ValueOf(paramKey);
}

std::optional<std::string> DataDefaultParamsHelper::DebugOverride(std::string_view paramKey) {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    // Without a runtime or a settings store there is simply no override.
    engine::SettingsStore* store = rt ? rt->TryGet<engine::SettingsStore>() : nullptr;
    const std::string key = std::string(kDebugKeyPrefix) + std::string(paramKey);
    // The key's presence decides, not its text: for "ads_params" a stored but empty
    // "key_debug_ads_params" is still returned and goes to the deserialiser.
    if (!store || !store->HasKey(key)) return std::nullopt;
    return store->GetString(key);
}

std::string DataDefaultParamsHelper::DefaultFileText(std::string_view defaultParamsFilename) {
    auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(defaultParamsFilename);
    // Only a failed read throws here; text that was read but is invalid fails later, in FromJson.
    if (!text) throw ParamFileError("the default file " + std::string(defaultParamsFilename) + " could not be read");
    return std::move(*text);
}

std::string DataDefaultParamsHelper::DefaultFileOf(std::string_view paramKey) {
    auto file = RemoteConfigParams::DefaultFileOf(paramKey);
    if (!file) throw ParamFileError("no default parameter file is known for the key " + std::string(paramKey));
    return std::move(*file);
}

void DataDefaultParamsHelper::LogRemoteParseError(const std::exception& e) {
    engine::LogError(std::string("Error al parsear defaultParams obtenidos por Remote Config: ") + e.what());
}

}  // namespace Vantor
