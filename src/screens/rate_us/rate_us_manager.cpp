/*
 * Decides when the player may be asked to rate the app and remembers the answer. RateUsManager
 * owns the data: the remote parameters and the stored record, both loaded in Init and the record
 * written back by Save. RateUsActionManager keeps no state and works through
 * RateUsManager::instance, so without that instance it reports false and records nothing.
 */
#include "screens/rate_us/rate_us_manager.h"

#include "framework/params/data_default_params_helper.h"
#include "framework/params/vantor_editor_prefs.h"
#include "levels/level_manager.h"
#include "platform/services/browser.h"
#include "platform/storage/settings_store.h"

namespace Vantor::RateUs {

namespace {
// Ten million ticks a second times 3600 seconds.
constexpr int64_t kTicksPerHour = 36'000'000'000;
}

// Neither source can stop start-up: parameters that fail to load fall back to the struct's
// defaults, and an empty or unreadable record leaves the fresh one set before parsing. Nothing is
// written here, so an unreadable record stays in the store until the next Save.
void RateUsManager::Init() {
    try {
        RateUsParams = DataDefaultParamsHelper::GetRemoteParam<RateUsDefaultParamFile>(kParamsKey);
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
        RateUsParams = {};
    }
    auto& store = runtime().Get<engine::SettingsStore>();
    const std::string stored = store.GetString(VantorEditorPrefs::rate_us_key_rate_us_data, "");
    RateUs = {};
    if (!stored.empty()) {
        try {
            RateUs = engine::FromJson<RateUsGO>(stored);
        } catch (const std::exception& e) {
            // A record that does not parse starts over rather than stopping start-up.
            engine::LogError(std::string("key_rate_us_data: ") + e.what());
        }
    }
    engine::LogInfo("Rate Us Manager iniciado con éxito");
    ReportInitialized();
}

void RateUsManager::Save() {
    auto& store = runtime().Get<engine::SettingsStore>();
    store.SetString(VantorEditorPrefs::rate_us_key_rate_us_data, engine::ToJson(RateUs));
    store.Save();
}

void RateUsActionManager::Init() {
    engine::LogInfo("Módulo Rate Us Actions Manager cargado con éxito");
    ReportInitialized();
}

// Falls back to the stored level when the level module is not there, and to level 1 when there is
// no store or no stored value.
int RateUsActionManager::CurrLevel() const {
    if (auto* levels = Level::LevelManager::instance) return levels->CurrLevel;
    auto* store = runtime().TryGet<engine::SettingsStore>();
    return store ? store->GetInt(VantorEditorPrefs::levels_key_curr_level, 1) : 1;
}

// The required level comes first, then the wait since the last ask, where a mark of 0 means never
// asked and skips the wait. With requiredLevel 5 and a rateInterval of 3 levels, an ask at level 5
// allows the next at level 8. AppRated plays no part here; IsAppRated reports it.
bool RateUsActionManager::IsAppRateAvailable() const {
    const RateUsManager* data = RateUsManager::instance;
    if (!data) return false;
    const auto& params = data->RateUsParams;
    const int level = CurrLevel();
    if (level < params.requiredLevel) return false;
    switch (params.rateIntervalType) {
        case RateIntervalType::Level:
            return data->RateUs.LastLevelAsked == 0 || level >= data->RateUs.LastLevelAsked + params.rateInterval;
        case RateIntervalType::TimeInHours:
            // The sum is made in 64 bits, since the ticks of one hour already exceed 32; 24 hours
            // are 864,000,000,000 ticks.
            return data->RateUs.LastTimeAsked == 0 ||
                   runtime().deviceClock().LocalNow() >=
                       data->RateUs.LastTimeAsked + static_cast<int64_t>(params.rateInterval) * kTicksPerHour;
    }
    return false;
}

bool RateUsActionManager::IsAppRated() const {
    return RateUsManager::instance && RateUsManager::instance->RateUs.AppRated;
}

// Shows nothing itself: it stamps the current level or time, whichever the interval type measures,
// so that IsAppRateAvailable starts its wait from now.
void RateUsActionManager::RequestRatePopup() {
    RateUsManager* data = RateUsManager::instance;
    if (!data) return;
    if (data->RateUsParams.rateIntervalType == RateIntervalType::Level) data->RateUs.LastLevelAsked = CurrLevel();
    else data->RateUs.LastTimeAsked = runtime().deviceClock().LocalNow();
    data->Save();
}

void RateUsActionManager::RateApp() {
    // The desktop build opens the store page too: it is the same page a phone would open.
    engine::OpenAppLink(runtime(), [](const engine::AppLinks& l) { return l.StorePage(); });
    if (RateUsManager* data = RateUsManager::instance) {
        // Records that the store page was requested; whether a rating was left there is not known
        // here.
        data->RateUs.AppRated = true;
        data->Save();
    }
}

void RateUsActionManager::ShowRatePopup() {}  // only the phone's own review sheet did anything here

}  // namespace Vantor::RateUs
