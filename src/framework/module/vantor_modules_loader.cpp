/*
 * Drives start-up by reports rather than by waiting: a module's Initialized event, or a report
 * made on its behalf, ends in the handler of its group, which counts it and starts the next group
 * once its own is complete. The core module is not started here; its report sets the chain going.
 * The lists must be filled before the loader is enabled, because OnEnable subscribes to the
 * modules they hold at that moment and the total is computed only once. A module may report from
 * inside its own Init, so the rest of the chain can run nested in a single call.
 */
#include "framework/module/vantor_modules_loader.h"

#include <exception>

#include "framework/template/template_manager.h"
#include "platform/core/log.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor {

float VantorModulesLoader::GetLoadedPercent() const {
    // The total is 0 until EnsureTotal has run, and the bars then show 0 instead of a division by
    // zero. With 18 modules, 9 loaded give 0.5.
    return totalModules > 0 ? static_cast<float>(loadedModules) / static_cast<float>(totalModules) : 0.f;
}

void VantorModulesLoader::OnEnable() {
    auto subscribe = [this](const engine::Ref<VantorModule>& module, Group group) {
        // A missing module has nothing to subscribe to; StartModule or Start counts it later.
        if (VantorModule* m = module.get())
            subscriptions_.push_back(m->SubscribeInitialized([this, m, group] { Reported(group, m); }));
    };
    subscribe(firebaseCoreModule, Group::Core);
    subscribe(firebaseAuthModule, Group::Auth);
    subscribe(facebookModule, Group::Facebook);
    for (const auto& m : firebaseSecondaryModules) subscribe(m, Group::Secondary);
    for (const auto& m : dataModules) subscribe(m, Group::Data);
    for (const auto& m : actionModules) subscribe(m, Group::Action);
}

// The handlers capture this, so they are dropped as soon as the loader is disabled.
void VantorModulesLoader::OnDisable() { subscriptions_.clear(); }

void VantorModulesLoader::EnsureTotal() {
    if (totalComputed_) return;
    totalComputed_ = true;
    // The 3 stands for the core, sign-in and Facebook slots, which count even when empty, since a
    // missing module is counted as reported. Lists of 4, 5 and 6 modules give 18.
    totalModules = static_cast<int32_t>(firebaseSecondaryModules.size() + dataModules.size() + actionModules.size() + 3);
}

void VantorModulesLoader::Start() {
    EnsureTotal();
    VantorModule* core = firebaseCoreModule.get();
    if (!core) {
        engine::LogError("Error: the module loader has no cloud core module; counting it as reported");
        // There is no module to record in reported_, so the handler is run directly.
        RunHandler(Group::Core);
    } else if (core->initialized) {
        // It reported before anybody listened.
        Reported(Group::Core, core);
    }
}

void VantorModulesLoader::Update(float) {
    const float fill = GetLoadedPercent();
    for (const auto& bar : loadingScreenBars)
        if (bar) bar(fill);
}

void VantorModulesLoader::CountStep() {
    // A report can arrive before Start, so the total is made sure of here; it is at least 3, which
    // keeps the division below valid.
    EnsureTotal();
    ++loadedModules;
    if (PercentageChangedAction.HasSubscribers())
        PercentageChangedAction.Raise(static_cast<float>(loadedModules) / static_cast<float>(totalModules));
}

void VantorModulesLoader::Reported(Group group, const VantorModule* module) {
    // The pointer is the module's identity. A second report let through would raise the group's
    // count again and could start the next group while a module is still pending.
    if (!reported_.insert(module).second) {
        engine::LogWarning("Warning: " + module->ModuleName() + " raised Initialized more than once; counted once");
        return;
    }
    RunHandler(group);
}

void VantorModulesLoader::RunHandler(Group group) {
    switch (group) {
        case Group::Core: return OnFirebaseCoreModuleStarted();
        case Group::Auth: return OnFirebaseAuthModuleStarted();
        case Group::Secondary: return OnFirebaseSecondaryModuleStarted();
        case Group::Facebook: return OnFacebookModuleStarted();
        case Group::Data: return OnDataModuleStarted();
        case Group::Action: return OnActionModuleStarted();
    }
}

void VantorModulesLoader::StartModule(Group group, const engine::Ref<VantorModule>& module) {
    VantorModule* m = module.get();
    if (!m) {
        engine::LogError("Error: a module of the loader's lists is missing; counting it as reported");
        // Goes past Reported on purpose: all missing entries share the null pointer, so the set
        // would count only the first and the group would never complete.
        return RunHandler(group);
    }
    try {
        m->Init();
    } catch (const std::exception& e) {
        engine::LogError("Error: " + m->ModuleName() + ".Init failed: " + e.what());
        // If the module had already reported before it threw, reported_ keeps this from counting
        // twice.
        Reported(group, m);
    } catch (...) {
        engine::LogError("Error: " + m->ModuleName() + ".Init failed");
        Reported(group, m);
    }
}

void VantorModulesLoader::StartGroup(Group group, const std::vector<engine::Ref<VantorModule>>& modules) {
    // An empty data group passes straight on to the action group, and an empty action group ends
    // the chain.
    if (modules.empty()) {
        // Nobody would ever report: the group is done as soon as it starts.
        if (group == Group::Data) return StartGroup(Group::Action, actionModules);
        return AllModulesLoaded();
    }
    // A copy: a nested report may run the rest of the chain while this loop is still going.
    const auto list = modules;
    for (const auto& module : list) {
        VantorModule* m = module.get();
        // A missing module takes the other branch, where StartModule logs and counts it.
        if (m && !TemplateManager::IsActive(m->moduleType)) {
            m->element().SetActive(false);
            // Init is never called for a switched-off module, so it would not report by itself and
            // the group would wait forever. Its own initialized flag stays false.
            Reported(group, m);
        } else {
            StartModule(group, module);
        }
    }
}

void VantorModulesLoader::OnFirebaseCoreModuleStarted() {
    // Counted before the next start, because that Init may report at once and run further steps
    // nested in this call.
    CountStep();
    StartModule(Group::Auth, firebaseAuthModule);
}

void VantorModulesLoader::OnFirebaseAuthModuleStarted() {
    CountStep();
    // With no secondary modules nobody would report for the group, so the chain moves on from
    // here.
    if (firebaseSecondaryModules.empty()) return StartModule(Group::Facebook, facebookModule);
    const auto list = firebaseSecondaryModules;
    for (const auto& module : list) StartModule(Group::Secondary, module);
}

void VantorModulesLoader::OnFirebaseSecondaryModuleStarted() {
    CountStep();
    ++firebaseSecondaryModulesActiveCount;
    // Reports may come in any order; of three modules, the third to report starts Facebook.
    // Equality holds for one report only, so the next step starts once.
    if (firebaseSecondaryModulesActiveCount == static_cast<int32_t>(firebaseSecondaryModules.size()))
        StartModule(Group::Facebook, facebookModule);
}

void VantorModulesLoader::OnFacebookModuleStarted() {
    EnsureTotal();
    ++loadedModules;  // the one step without a progress event
    StartGroup(Group::Data, dataModules);
}

void VantorModulesLoader::OnDataModuleStarted() {
    CountStep();
    ++dataModulesActiveCount;
    if (dataModulesActiveCount == static_cast<int32_t>(dataModules.size())) StartGroup(Group::Action, actionModules);
}

void VantorModulesLoader::OnActionModuleStarted() {
    CountStep();
    ++actionModulesActiveCount;
    if (actionModulesActiveCount == static_cast<int32_t>(actionModules.size())) AllModulesLoaded();
}

void VantorModulesLoader::AllModulesLoaded() {
    // Runs before the routine, so the terms text is set ahead of the delay and the scene load.
    PostModulesLoadedAction();
    StartRoutine(LoadMainScreen());
}

void VantorModulesLoader::PostModulesLoadedAction() {
    if (refreshNoAdsPurchased) refreshNoAdsPurchased();
    // The text is set only when both links exist and the terms are not yet accepted.
    if (termsAccepted && setTermsText && !termsAccepted())
        setTermsText(Language::LanguageActionManager::Text("terms_and_conditions", "popup.terms"));
}

engine::Routine VantorModulesLoader::LoadMainScreen() {
    co_await engine::WaitSeconds(kMainScreenDelaySeconds);
    // Set only after the delay, so mainScreenRequested stays false until then. The member also
    // shares ownership of the operation with the lambda below.
    mainScreen_ = runtime().LoadSceneAsync(kMainScreenScene);
    // Named, not a temporary of the co_await: g++ 12 destroys a capturing lambda temporary
    // there twice, which would release the operation one time too many.
    std::function<bool()> loaded = [op = mainScreen_] { return op->isDone; };
    co_await engine::WaitUntil(std::move(loaded));
}

}  // namespace Vantor
