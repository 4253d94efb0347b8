/*
 * Puts the start-up modules and their helpers on elements under `modules` and fills the loader's
 * fields with references to them, stage by stage: Firebase core, Firebase auth, the secondary
 * Firebase modules, Facebook, the data modules and the action modules. The metagame component, the
 * events manager and the connectors are added too, but no loader field refers to them. Two action
 * managers are created ahead of their list because they first need popup templates and callbacks.
 * The loader also gets two callbacks that reach the terms module through its static instance.
 * Last, the finished lists are validated, and a failure is logged without stopping start-up.
 */
#include "scenes/module_lists.h"

#include <optional>
#include <string>

#include "economy/currency/currencies_actions_connector.h"
#include "economy/currency/currency_manager.h"
#include "economy/items/item_actions_manager.h"
#include "economy/items/item_manager.h"
#include "economy/items/items_actions_connector.h"
#include "economy/lives/level_lives_actions_connector.h"
#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "framework/facebook/facebook_manager.h"
#include "framework/firebase/firebase_auth_manager.h"
#include "framework/firebase/firebase_core_manager.h"
#include "framework/firebase/firebase_remote_config_manager.h"
#include "framework/firebase/firebase_storage_manager.h"
#include "framework/ftue/ftue_manager.h"
#include "framework/module/module_lists.h"
#include "framework/module/vantor_metagame.h"
#include "framework/module/vantor_modules_loader.h"
#include "framework/time/location_manager.h"
#include "framework/time/server_time_manager.h"
#include "levels/level_actions_manager.h"
#include "levels/level_firebase_actions_connector.h"
#include "levels/level_manager.h"
#include "monetization/rewarded_videos/rewarded_videos_action_manager.h"
#include "popups/buy_powerup/buy_powerup_popup_manager.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/analytics/keldra_events_manager.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "presentation/music/music_actions_connector.h"
#include "presentation/music/music_sfx_action_manager.h"
#include "presentation/music/music_sfx_manager.h"
#include "screens/rate_us/rate_us_manager.h"
#include "scenes/buy_powerup_popup.h"
#include "scenes/level_complete_popup.h"
#include "scenes/level_popups.h"
#include "screens/terms/terms_of_services_manager.h"

namespace scenes {

namespace {
// Adds a child called `name`, puts a T on it and returns the component as a reference to its base
// class, so T has to derive from VantorModule. Calls inside a braced list run from left to right,
// so the child elements are created in the order in which the list names them.
template <class T>
engine::Ref<Vantor::VantorModule> Module(engine::Element& modules, const char* name) {
    return engine::Ref<Vantor::VantorModule>(&modules.AddChild(name).AddComponent<T>());
}
}  // namespace

// Assigning the lists replaces what the loader held, while AddChild adds new elements, so a second
// call with the same `modules` would leave two sets of modules under it.
void BuildModules(engine::Element& modules, Vantor::VantorModulesLoader& loader) {
    using namespace Vantor;
    // This one sits on `modules` itself rather than on a child, and is added before the first
    // child exists.
    modules.AddComponent<VantorMetagame>();
    // The components from here to the music connector skip Module() because no reference to them
    // is kept.
    modules.AddChild("KeldraEvents").AddComponent<KeldraEventsManager>();
    modules.AddChild("CurrenciesActionsConnector").AddComponent<Currency::CurrenciesActionsConnector>();
    modules.AddChild("ItemsActionsConnector").AddComponent<Item::ItemsActionsConnector>();
    modules.AddChild("LevelLivesActionsConnector").AddComponent<Lives::LevelLivesActionsConnector>();
    modules.AddChild("LevelFirebaseActionsConnector").AddComponent<Level::LevelFirebaseActionsConnector>();
    modules.AddChild("MusicActionsConnector").AddComponent<Audio::MusicActionsConnector>();

    loader.firebaseCoreModule = Module<Firebase::FirebaseCoreManager>(modules, "FirebaseCore");
    loader.firebaseAuthModule = Module<Firebase::FirebaseAuthManager>(modules, "FirebaseAuth");
    // Remote configuration first: every data module reads its parameters through it.
    loader.firebaseSecondaryModules = {
        Module<Firebase::FirebaseRemoteConfigManager>(modules, "FirebaseRemoteConfig"),
        Module<Firebase::FirebaseStorageManager>(modules, "FirebaseStorage"),
        Module<Firebase::FirebaseAnalyticsManager>(modules, "FirebaseAnalytics"),
    };
    loader.facebookModule = Module<FacebookManager>(modules, "Facebook");
    loader.dataModules = {
        // Server time first: lives and every timer read it.
        Module<Time::ServerTimeManager>(modules, "ServerTimeManager"),
        Module<Location::LocationManager>(modules, "LocationManager"),
        Module<Language::LanguageManager>(modules, "LanguageManager"),
        Module<TermsOfService::TermsOfServicesManager>(modules, "TermsOfServicesManager"),
        Module<RateUs::RateUsManager>(modules, "RateUsManager"),
        Module<Currency::CurrencyManager>(modules, "CurrencyManager"),
        Module<Item::ItemManager>(modules, "ItemManager"),
        Module<Lives::LivesManager>(modules, "LivesManager"),
        Module<Level::LevelManager>(modules, "LevelManager"),
        Module<FTUE::FTUEManager>(modules, "FTUEManager"),
        Module<Audio::MusicSfxManager>(modules, "MusicSfxManager"),
    };
    // Created outside the braces below because its popups must be set through the concrete type.
    // Its element therefore comes before those of the other action modules, although it stands
    // sixth in the list; the list, not the element order, is what the loader receives.
    auto levelActions = Module<Level::LevelActionsManager>(modules, "LevelActionsManager");
    // The reference has the base type, so the cast relies on the line above having created exactly
    // this class.
    static_cast<Level::LevelActionsManager*>(levelActions.get())->levelCompletePopupPrefab = LevelCompletePopup();
    UseLevelPopups(*static_cast<Level::LevelActionsManager*>(levelActions.get()));
    auto itemActions = Module<Item::ItemActionsManager>(modules, "ItemActionsManager");
    auto* items = static_cast<Item::ItemActionsManager*>(itemActions.get());
    items->buyPowerupPopupPrefab = BuyPowerupPopup();
    // Runs with the opened popup's element and passes the item and the answer callback on to the
    // manager found in it. A popup without that manager is left as built, and the answer is not
    // used.
    items->initBuyPowerupPopup = [](engine::Element& popup, const std::string& itemId,
                                    Item::ItemActionsManager::ResultAction answer) {
        if (auto* manager = popup.GetComponentInChildren<Item::BuyPowerupPopupManager>(true))
            manager->Init(itemId, std::move(answer));
    };
    loader.actionModules = {
        Module<Language::LanguageActionManager>(modules, "LanguageActionManager"),
        Module<TermsOfService::TermsOfServicesActionManager>(modules, "TermsOfServicesActionManager"),
        Module<RateUs::RateUsActionManager>(modules, "RateUsActionManager"),
        itemActions,
        Module<Lives::LivesActionManager>(modules, "LivesActionManager"),
        levelActions,
        Module<RewardedVideos::RewardedVideosActionManager>(modules, "RewardedVideosActionManager"),
        Module<Audio::MusicSfxActionManager>(modules, "MusicSfxActionManager"),
    };
    // The instance is looked up at each call instead of being captured, so the loader can hold
    // this callback before the module is ready. While there is no instance the terms count as not
    // accepted.
    loader.termsAccepted = [] {
        auto* terms = TermsOfService::TermsOfServicesManager::instance;
        return terms && terms->TermsAccepted();
    };
    // Takes the text by value and moves it into the module; with no instance the text is dropped.
    loader.setTermsText = [](std::optional<std::string> text) {
        if (auto* terms = TermsOfService::TermsOfServicesManager::instance) terms->TermsText = std::move(text);
    };
    // Every broken rule is logged as an error on its own; a test keeps these lists sound.
    if (!ValidateModuleLists(loader).empty()) engine::LogError("The start-up module lists are out of order");
}

}  // namespace scenes
