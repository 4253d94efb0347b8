#pragma once

// The outside SDKs the start screen starts: game analytics, ad mediation and attribution.
// Only their start-up calls matter to the game; the local stand-ins log them.

#include <string>
#include <vector>

#include "platform/files/folders.h"

namespace engine {

// Build settings of the SDKs: keys are settings of the build, never literals in the code.
// Read from "Vantor/sdk_settings.json" in the read-only asset folder, then the environment
// variables VANTOR_MEDIATION_SDK_KEY and VANTOR_ATTRIBUTION_APP_TOKEN over it.
struct SdkSettings {
    std::string mediationSdkKey;
    std::string attributionAppToken;
    static SdkSettings Load(const Folders& folders, const Environment& environment = SystemEnvironment());
};

class StartupSdks {
public:
    virtual ~StartupSdks() = default;
    virtual void InitGameAnalytics() = 0;
    virtual void InitMediation(const std::string& sdkKey) = 0;
    virtual void InitAttribution(const std::string& appToken, const std::string& environment,
                                 const std::string& logLevel, bool sendInBackground) = 0;
};

class LocalStartupSdks final : public StartupSdks {
public:
    void InitGameAnalytics() override;
    void InitMediation(const std::string& sdkKey) override;
    void InitAttribution(const std::string& appToken, const std::string& environment, const std::string& logLevel,
                         bool sendInBackground) override;
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

}  // namespace engine
