#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace Vantor {

// A long-lived service of the game: one instance, started by an explicit Init, announcing
// through Initialized that its start-up has ended (also when its service failed).
//
// Until Init has run, and for good when the build template switches the module off, a module
// keeps the harmless state it had at creation: its operations answer from built-in defaults
// (no texts, no rewards ...) rather than failing, since its shared instance stays set.
class VantorModule : public engine::Component {
public:
    enum class ModuleType : int32_t {
        Core = 0,
        Currencies = 1,
        Items = 2,
        Levels = 3,
        Languages = 4,
        Rewarded_Videos = 5,
        Ads = 6,
        Lives = 7,
        Rate_Us = 8,
        Location = 9,
        Server_Time = 10,
        Terms_Of_Service = 11,
        DailyRewards = 12,
        LadderRewards = 13,
        FreeCoins = 14,
        Music_Sfx = 15,
        IAP = 16,
        FTUE = 17,
    };
    static constexpr int kModuleTypeCount = 18;

    // Raised exactly once, when start-up has ended.
    engine::Event<> Initialized;
    bool initialized = false;
    ModuleType moduleType = ModuleType::Core;

    virtual engine::Subscription SubscribeInitialized(std::function<void()> handler) {
        return Initialized.Subscribe(std::move(handler));
    }
    virtual void UnsubscribeInitialized(engine::Subscription& subscription) { subscription.Reset(); }
    virtual void Init() {}

    // The class name without namespaces ("LanguageManager"), for logs and start-up checks.
    std::string ModuleName() const;

protected:
    // The shared-instance rule, for Awake: the first module of a class becomes its instance;
    // a second one destroys its own scene element. True when this one is the instance.
    template <class T>
    bool ClaimInstance(T*& instance) {
        if (!instance) {
            instance = static_cast<T*>(this);
            return true;
        }
        if (instance != this) element().Destroy();
        return instance == this;
    }
    // For OnDestroy: only the instance itself clears it.
    template <class T>
    void ReleaseInstance(T*& instance) {
        if (instance == this) instance = nullptr;
    }
    // Sets initialized and raises Initialized.
    void ReportInitialized() {
        initialized = true;
        Initialized.Raise();
    }
};

const char* ToString(VantorModule::ModuleType type);

}  // namespace Vantor
