#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "framework/module/vantor_module.h"
#include "platform/services/cloud_services.h"

namespace Vantor::Firebase {

// Registers the default parameter files as the remote configuration's in-app defaults,
// fetches the remote values once per start and answers lookups by key.
class FirebaseRemoteConfigManager : public VantorModule {
public:
    static inline FirebaseRemoteConfigManager* instance = nullptr;

    void Init() override;

    // The activated remote value, else the registered default file's text, else "".
    std::string GetStringValue(std::string_view key) const;
    // 0 after the error "Error: Parámetro {0} no es de tipo Long ## {1}" (or Double).
    int64_t GetLongValue(std::string_view key) const;
    double GetDoubleValue(std::string_view key) const;
    // The service's conversion as it is: a text that is no truth word throws
    // engine::RemoteValueConversionError.
    bool GetBooleanValue(std::string_view key) const;
    // The value with where it came from, for readers that tell a remote value from a default.
    engine::RemoteConfigValue GetValue(std::string_view key) const;

    bool FetchResult() const { return fetchResult; }
    const std::map<std::string, std::string>& DefaultParams() const { return defaultParams; }
    // Also registers the dictionary as the service's in-app defaults.
    void SetDefaultParams(std::map<std::string, std::string> params);

    // The shared instance's value for key; an empty static value without an instance.
    static engine::RemoteConfigValue ValueOf(std::string_view key);

protected:
    void Awake() override { ClaimInstance(instance); }
    void Update(float dt) override;
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    engine::RemoteConfigService* Service() const;

    bool fetchedValues = false;
    bool fetchResult = false;
    std::map<std::string, std::string> defaultParams;
};

}  // namespace Vantor::Firebase
