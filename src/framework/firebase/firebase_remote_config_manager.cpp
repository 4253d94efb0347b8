/*
 * Init gathers the default files into one map, hands it to the remote configuration service and
 * then starts the fetch. The fetch's continuation only notes the outcome; Update picks it up, asks
 * for activation and reports the module initialised. The getters all go through GetValue, which
 * looks the service up on each call.
 */
#include "framework/firebase/firebase_remote_config_manager.h"

#include "framework/firebase/firebase_core_manager.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"

namespace Vantor::Firebase {

engine::RemoteConfigService* FirebaseRemoteConfigManager::Service() const {
    return runtime().TryGet<engine::RemoteConfigService>();
}

void FirebaseRemoteConfigManager::Init() {
    if (!FirebaseCoreManager::ServicesAvailable()) {
        // This path reports here and leaves fetchedValues false, so Update does not report a
        // second time.
        fetchResult = false;
        ReportInitialized();
        return;
    }
    try {
        std::map<std::string, std::string> defaults;
        for (const auto& param : RemoteConfigParams::remoteConfigParams()) {
            // An entry needs both a name and a file to have a default. A file that gives no text
            // is passed over as well, and its key gets no entry in the map.
            if (param.paramName.empty() || param.file.empty()) continue;
            if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(param.file))
                defaults[param.paramName] = std::move(*text);
        }
        SetDefaultParams(std::move(defaults));
    } catch (const std::exception& e) {
        // A failure while collecting or registering defaults is only logged, and the fetch below
        // still goes ahead.
        engine::LogError(std::string("Error: Ha ocurrido un problema al setear los parámetros por defecto de Remote "
                                     "Config: ") + e.what());
    }

    // Holds a reference to the module and does nothing if that yields none. Both outcomes set
    // fetchedValues, so a failed fetch also leads to the report; FetchResult tells them apart.
    auto continuation = [ref = engine::Ref<FirebaseRemoteConfigManager>(this)](engine::FetchOutcome outcome) {
        FirebaseRemoteConfigManager* self = ref.get();
        if (!self) return;
        if (!outcome.ok) {
            engine::LogError("Error al obtener parámetros de Remote Config de Firebase: " + outcome.error);
            self->fetchedValues = true;
            self->fetchResult = false;
        } else {
            self->fetchedValues = true;
            self->fetchResult = true;
            engine::LogInfo("Obtenidos parámetros de Remote Config de Firebase :)");
        }
    };
    // Without a service the continuation is called directly with a failure, so this case reaches
    // Update by the same route as a failed fetch.
    if (engine::RemoteConfigService* service = Service())
        service->FetchAsync(std::move(continuation));
    else
        continuation({false, "no remote configuration service in this build"});
}

void FirebaseRemoteConfigManager::Update(float) {
    if (!fetchedValues) return;
    fetchedValues = false;
    // Requested whether or not the fetch succeeded, and before the report, since the data modules
    // read their parameters through this module when they start.
    if (engine::RemoteConfigService* service = Service()) service->ActivateAsync();
    engine::LogInfo("Firebase Remote Config inicializado");
    ReportInitialized();
}

void FirebaseRemoteConfigManager::SetDefaultParams(std::map<std::string, std::string> params) {
    // The map is kept here even when there is no service to take it, so DefaultParams can still
    // answer.
    defaultParams = std::move(params);
    if (engine::RemoteConfigService* service = Service()) service->SetDefaultsAsync(defaultParams);
}

engine::RemoteConfigValue FirebaseRemoteConfigManager::GetValue(std::string_view key) const {
    engine::RemoteConfigService* service = Service();
    return service ? service->GetValue(key) : engine::RemoteConfigValue{};
}

std::string FirebaseRemoteConfigManager::GetStringValue(std::string_view key) const { return GetValue(key).text; }

// A returned 0 may be the real value or a failed conversion; only the log tells which.
// GetDoubleValue behaves the same way.
int64_t FirebaseRemoteConfigManager::GetLongValue(std::string_view key) const {
    try {
        return GetValue(key).AsLong();
    } catch (const std::exception& e) {
        engine::LogError("Error: Parámetro " + std::string(key) + " no es de tipo Long ## " + e.what());
        return 0;
    }
}

double FirebaseRemoteConfigManager::GetDoubleValue(std::string_view key) const {
    try {
        return GetValue(key).AsDouble();
    } catch (const std::exception& e) {
        engine::LogError("Error: Parámetro " + std::string(key) + " no es de tipo Double ## " + e.what());
        return 0;
    }
}

bool FirebaseRemoteConfigManager::GetBooleanValue(std::string_view key) const { return GetValue(key).AsBool(); }

engine::RemoteConfigValue FirebaseRemoteConfigManager::ValueOf(std::string_view key) {
    return instance ? instance->GetValue(key) : engine::RemoteConfigValue{};
}

}  // namespace Vantor::Firebase
