#pragma once

#include <cstdint>

#include "economy/lives/lives_manager.h"
#include "framework/module/vantor_module.h"
#include "platform/core/event.h"

namespace Vantor::Lives {

// The rules of lives on the server clock: regeneration and the end of unlimited lives are
// applied lazily, whenever the lives are read, and every refresh is announced.
class LivesActionManager : public VantorModule {
public:
    static inline LivesActionManager* instance = nullptr;
    // Lives, has unlimited lives, next life time (ticks).
    static inline engine::Event<int32_t, bool, int64_t> LivesRefreshed;

    LivesActionManager() { moduleType = ModuleType::Lives; }

    void Init() override;

    bool UseLives() const;
    int32_t GetLives();
    int32_t GetMaxLives() const;
    int64_t GetNextLifeTime();
    int64_t GetUnlimitedLivesTimeout();
    bool HasUnlimitedLives();

    // Takes one life (none while lives are unlimited, and never below 0).
    void LifeLost();
    // Adds lives up to the total maximum.
    void AddLives(int32_t lives);
    // True when applied at once; false when kept until server time is available.
    bool AddUnlimitedLivesTime(int32_t timeInMinutes);

    void refreshLives();
    void RefreshUnlimitedLivesCache();

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnEnable() override;
    void OnDisable() override { serverTimeObtained.Reset(); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    // The server clock (the device's local clock when there is no server time module).
    int64_t Now() const;
    bool ServerTimeAvailable() const;
    static LivesManager* Data() { return LivesManager::instance; }

    engine::Subscription serverTimeObtained;
};

}  // namespace Vantor::Lives
