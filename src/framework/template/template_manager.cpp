/*
 * Answers whether a kind of module is switched on, from a template file or, failing that, from the
 * built-in alpha list. The parameters are kept in per-run state and filled by the first question,
 * so callers need no set-up call. IsActive then decides between the lists in code and the flags in
 * the parameters.
 */
#include "framework/template/template_manager.h"

#include <algorithm>

#include "framework/module/per_run.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"

namespace Vantor {

namespace {

// An empty optional means that nothing has been built or set in this run yet.
struct TemplateState {
    std::optional<TemplateParams> templateParams;
};

bool Contains(const std::vector<TemplateManager::ModuleType>& list, TemplateManager::ModuleType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

}  // namespace

const std::vector<TemplateManager::ModuleType>& TemplateManager::alphaModules() {
    using T = ModuleType;
    static const std::vector<T> list = {T::Core,  T::Currencies, T::Items,    T::Levels,      T::Languages,
                                        T::FTUE,  T::Rewarded_Videos, T::Ads, T::Lives,       T::Rate_Us,
                                        T::Location, T::Server_Time, T::Terms_Of_Service};
    return list;
}

const std::vector<TemplateManager::ModuleType>& TemplateManager::betaModules() {
    using T = ModuleType;
    static const std::vector<T> list = [] {
        // Starts from a copy of the alpha list, so a kind added there also reaches beta and,
        // through it, production. The counts are 13 + 5 = 18.
        std::vector<T> all = alphaModules();
        for (T t : {T::DailyRewards, T::LadderRewards, T::Music_Sfx, T::IAP, T::FreeCoins}) all.push_back(t);
        return all;
    }();
    return list;
}

const std::vector<TemplateManager::ModuleType>& TemplateManager::productionModules() {
    static const std::vector<ModuleType> list = betaModules();
    return list;
}

void TemplateManager::BuildTemplateParams() {
    auto& state = PerRun<TemplateState>();
    TemplateParams params;
    bool read = false;
    // A missing file has been reported by the reader already: one warning either way.
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kTemplateFile)) {
        try {
            params = engine::FromJson<TemplateParams>(*text);
            // Reached only when parsing did not throw, so a malformed file takes the same default
            // path as an absent one.
            read = true;
        } catch (const std::exception& e) {
            engine::LogWarning(e.what());
        }
    }
    if (!read) {
        params = TemplateParams{};
        // The position in the list is the type's number, so a flag is pushed for every number in
        // order, false ones included.
        for (int type = 0; type < VantorModule::kModuleTypeCount; ++type)
            params.activeModules.push_back(Contains(alphaModules(), static_cast<ModuleType>(type)));
    }
    // Fills a short list from the file with false: 5 entries get 13 more to reach 18. A longer
    // list is left as it is.
    while (params.activeModules.size() < static_cast<size_t>(VantorModule::kModuleTypeCount))
        params.activeModules.push_back(false);
    state.templateParams = std::move(params);
}

// The reference points into the per-run state, so a later build or set changes what its holder
// sees.
const TemplateParams& TemplateManager::GetTemplateParams() {
    auto& state = PerRun<TemplateState>();
    if (!state.templateParams) BuildTemplateParams();
    return *state.templateParams;
}

// Stores the list as given, without the filling up that BuildTemplateParams does.
void TemplateManager::SetTemplateParams(TemplateParams params) { PerRun<TemplateState>().templateParams = std::move(params); }

bool TemplateManager::IsActive(ModuleType type) {
    const TemplateParams& params = GetTemplateParams();
    const auto index = static_cast<size_t>(type);
    // Strictly more than type + 1 entries: a file's list of exactly 18 answers the last kind
    // from the file and all others from the built-in lists.
    if (params.activeModules.size() > index + 1) {
        switch (params.template_) {
            case Template::Alpha: return Contains(alphaModules(), type);
            case Template::Beta: return Contains(betaModules(), type);
            case Template::Production: return Contains(productionModules(), type);
            default: return false;
        }
    }
    // The bounds check matters for short lists passed to SetTemplateParams: with 3 entries, index
    // 2 reads its flag and index 3 gives false.
    return index < params.activeModules.size() && params.activeModules[index];
}

}  // namespace Vantor
