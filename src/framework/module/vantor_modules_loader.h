#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/module/vantor_module.h"
#include "platform/core/component.h"

namespace Vantor {

// Starts the modules in a fixed chain of groups (cloud core, sign-in, secondary cloud modules,
// Facebook, data modules, action modules), fills the loading bars and, two seconds after the
// last module has reported, opens "LoadedScreen".
//
// Beyond the bare chain: an empty list counts as reported at once; an Init that throws is
// logged with the module's name and counts as reported; a module reporting twice is counted
// once; a core module that reported before the loader was enabled is counted at its start.
class VantorModulesLoader : public engine::Component {
public:
    // Sets one loading bar's fill (0..1). An empty setter is a missing bar and is skipped; bind
    // an image through FillOf so a destroyed image is skipped too.
    using LoadingBar = std::function<void(float)>;
    template <class Image>
    static LoadingBar FillOf(Image& image) {
        return [target = engine::Ref<Image>(image)](float fill) {
            if (Image* i = target.get()) i->SetFillAmount(fill);
        };
    }

    // The loaded fraction after each counted step (not the Facebook step).
    static inline engine::Event<float> PercentageChangedAction;

    engine::Ref<VantorModule> firebaseCoreModule;
    engine::Ref<VantorModule> firebaseAuthModule;
    engine::Ref<VantorModule> facebookModule;
    std::vector<engine::Ref<VantorModule>> firebaseSecondaryModules;
    std::vector<engine::Ref<VantorModule>> dataModules;
    std::vector<engine::Ref<VantorModule>> actionModules;
    std::vector<LoadingBar> loadingScreenBars;

    int32_t firebaseSecondaryModulesActiveCount = 0;
    int32_t dataModulesActiveCount = 0;
    int32_t actionModulesActiveCount = 0;
    int32_t totalModules = 0;
    int32_t loadedModules = 0;

    // Where PostModulesLoadedAction reaches modules of the ads and terms features, set by the
    // scene that builds the loader: refresh the no-ads purchase when the ads action module
    // exists; whether the terms are accepted; set the terms text. Unset links are skipped.
    std::function<void()> refreshNoAdsPurchased;
    std::function<bool()> termsAccepted;
    std::function<void(std::optional<std::string>)> setTermsText;

    static constexpr double kMainScreenDelaySeconds = 2;
    static constexpr const char* kMainScreenScene = "LoadedScreen";

    float GetLoadedPercent() const;

    void OnFirebaseCoreModuleStarted();
    void OnFirebaseAuthModuleStarted();
    void OnFirebaseSecondaryModuleStarted();
    void OnFacebookModuleStarted();
    void OnDataModuleStarted();
    void OnActionModuleStarted();
    void PostModulesLoadedAction();
    engine::Routine LoadMainScreen();

    // True once the main screen's load has been started.
    bool mainScreenRequested() const { return mainScreen_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float dt) override;

private:
    enum class Group { Core, Auth, Secondary, Facebook, Data, Action };

    void CountStep();
    void EnsureTotal();
    // Counts a module's report once, then runs its group's handler.
    void Reported(Group group, const VantorModule* module);
    void RunHandler(Group group);
    // Init, or, when it is missing or throws, a report on its behalf.
    void StartModule(Group group, const engine::Ref<VantorModule>& module);
    // The data or action group: Init for switched-on kinds, deactivate-and-count for the others.
    void StartGroup(Group group, const std::vector<engine::Ref<VantorModule>>& modules);
    void AllModulesLoaded();

    std::vector<engine::Subscription> subscriptions_;
    std::set<const VantorModule*> reported_;
    std::shared_ptr<engine::AsyncOperation> mainScreen_;
    bool totalComputed_ = false;
};

}  // namespace Vantor
