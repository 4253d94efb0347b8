/*
 * Collects the keys a build gives its outside SDKs and stands in for those SDKs with calls that
 * only record and log. SdkSettings::Load merges two sources, the JSON asset first and the
 * environment second. LocalStartupSdks never reads those settings itself: whoever starts the SDKs
 * passes the keys in as arguments. Each Init call appends a fixed name to calls_, so calls() shows
 * which SDKs were started and in what order.
 */
#include "platform/services/startup_sdks.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace engine {

namespace {
// Keys are shown by their length only: logs get shared.
std::string Masked(const std::string& key) { return key.empty() ? "(none)" : std::to_string(key.size()) + " characters"; }
}  // namespace

// A missing or unreadable file is no error: the fields stay empty and the environment can still
// fill them.
SdkSettings SdkSettings::Load(const Folders& folders, const Environment& environment) {
    SdkSettings settings;
    if (auto path = folders.StreamingAsset("Vantor/sdk_settings.json")) {
        if (auto text = ReadTextFile(*path)) {
            // With exceptions switched off, broken JSON comes back as a discarded value, which
            // is_object() turns down just like an array or a number.
            const auto j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_object()) {
                settings.mediationSdkKey = j.value("mediationSdkKey", "");
                settings.attributionAppToken = j.value("attributionAppToken", "");
            } else {
                LogWarning("Vantor/sdk_settings.json is not a JSON object; the SDKs start without keys");
            }
        }
    }
    // Each variable replaces its own field only, so one key may come from the file and the other
    // from the environment.
    if (auto key = environment("VANTOR_MEDIATION_SDK_KEY")) settings.mediationSdkKey = *key;
    if (auto token = environment("VANTOR_ATTRIBUTION_APP_TOKEN")) settings.attributionAppToken = *token;
    return settings;
}

void LocalStartupSdks::InitGameAnalytics() {
    calls_.push_back("game analytics");
    LogInfo("Game analytics SDK started");
}

void LocalStartupSdks::InitMediation(const std::string& sdkKey) {
    calls_.push_back("mediation");
    LogInfo("Ad mediation SDK started with a key of " + Masked(sdkKey));
}

void LocalStartupSdks::InitAttribution(const std::string& appToken, const std::string& environment,
                                       const std::string& logLevel, bool sendInBackground) {
    calls_.push_back("attribution");
    LogInfo("Attribution SDK started (" + environment + ", log level " + logLevel +
            (sendInBackground ? ", sends in background" : "") + ") with an app token of " + Masked(appToken));
}

}  // namespace engine
