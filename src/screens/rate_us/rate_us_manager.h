/*
 * Declares the rating prompt's parameters, its stored record and the two modules that use them.
 * The parameters say from which level and how often to ask, the record says when that last
 * happened, and RateUsActionManager compares the two through RateUsManager::instance.
 */
#pragma once

#include <cstdint>
#include <functional>

#include "framework/module/vantor_module.h"
#include "platform/json/json.h"

namespace Vantor::RateUs {

// Picks the mark that the wait is measured from: LastTimeAsked or LastLevelAsked.
enum class RateIntervalType : int32_t { TimeInHours = 0, Level = 1 };

// The defaults also serve when the remote parameters fail to load; with both numbers 0, neither
// the level nor the wait holds the prompt back.
struct RateUsDefaultParamFile {
    int32_t requiredLevel = 0;
    RateIntervalType rateIntervalType = RateIntervalType::Level;
    // Counted in levels or in hours, depending on rateIntervalType.
    int32_t rateInterval = 0;
};
ENGINE_JSON_RECORD(RateUsDefaultParamFile, requiredLevel, rateIntervalType, rateInterval)

// Stored under "key_rate_us_data".
struct RateUsGO {
    int64_t LastTimeAsked = 0;  // local ticks; 0 = never
    // 0 = never, so the first ask depends on requiredLevel alone.
    int32_t LastLevelAsked = 0;
    bool AppRated = false;
};
ENGINE_JSON_RECORD(RateUsGO, LastTimeAsked, LastLevelAsked, AppRated)

class RateUsManager : public VantorModule {
public:
    static inline RateUsManager* instance = nullptr;
    static constexpr const char* kParamsKey = "rate_us_params";
    static constexpr const char* kParamsFile = "Vantor/rate_us_params.json";

    RateUsDefaultParamFile RateUsParams;
    // The working copy; a change lasts beyond this run once Save is called.
    RateUsGO RateUs;

    RateUsManager() { moduleType = ModuleType::Rate_Us; }
    void Init() override;
    void Save();

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

class RateUsActionManager : public VantorModule {
public:
    static inline RateUsActionManager* instance = nullptr;

    RateUsActionManager() { moduleType = ModuleType::Rate_Us; }
    void Init() override;
    bool IsAppRateAvailable() const;
    bool IsAppRated() const;
    void RequestRatePopup();
    void RateApp();
    void ShowRatePopup();

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    // The level the player has reached: the level module's, else the stored one.
    int CurrLevel() const;
};

}  // namespace Vantor::RateUs
