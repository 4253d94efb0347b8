/*
 * Runs the settings screen: which buttons show, what they do, and how the list sits and slides in.
 * Start does the one-time work in order, from visibility and layout through listeners and icons to
 * the safe area, while OnEnable repeats the scroll to top and the slide on later visits. The music
 * and sound icons are read back from the audio module after a tap, so they show its real state.
 * References may be unset, and the steps that need them are then skipped.
 */
#include "screens/settings/settings_screen_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/services/browser.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_manager.h"
#include "presentation/music/music_sfx_action_manager.h"
#include "screens/rate_us/rate_us_manager.h"

namespace Vantor {

namespace {

constexpr const char* kEnvironmentFile = "Firebase/environment.json";

using Audio::MusicSfxActionManager;

void SetActive(const engine::Ref<engine::ui::Button>& button, bool active) {
    if (auto* b = button.get()) b->element().SetActive(active);
}

// The icon is the Image on the button's child 0; a button without one is left as it is.
void ShowIcon(const engine::Ref<engine::ui::Button>& button, const engine::SpritePtr& sprite) {
    auto* b = button.get();
    engine::Element* icon = b ? b->element().child(0) : nullptr;
    if (auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr) image->sprite = sprite;
}

void OnClick(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (auto* b = button.get()) b->AddListener(std::move(action));
}

}  // namespace

// In a list of three, the language at index 2 gives 3, which is past the end and wraps to 0. One
// that is not listed keeps position -1 and so also gives 0. A list of one returns the same
// language again.
std::optional<Language::Language> SettingsScreenManager::NextLanguage(
    const std::vector<Language::Language>& available, Language::Language current) {
    if (available.empty()) return std::nullopt;
    int position = -1;
    // There is no break, so with duplicates the last match counts: in A, B, A, C the language
    // after A is C.
    for (size_t i = 0; i < available.size(); ++i)
        if (available[i] == current) position = static_cast<int>(i);
    size_t next = static_cast<size_t>(position + 1);
    if (next >= available.size()) next = 0;
    return available[next];
}

void SettingsScreenManager::OnEnable() {
    ScrollToTop();
    SlideIn();
}

void SettingsScreenManager::SlideIn() {
    auto* list = scroll.get();
    if (!list) return;
    engine::Element& e = list->element();
    // Two tweens on the same x would pull against each other when the screen is reopened during a
    // slide.
    if (slide_.IsActive()) slide_.Kill();
    // Learnt once, because a later visit may begin while the list is still off its place and would
    // take that offset for home.
    if (!homeKnown_) {
        homeX_ = e.rect().anchoredPosition.x;
        homeKnown_ = true;
    }
    // Each visit slides the list in from the left.
    e.rect().anchoredPosition.x = homeX_ - kSlideDistance;
    slide_ = engine::DoAnchorPosX(e, homeX_, kSlideDuration).SetEase(engine::Ease::OutBack);
}

void SettingsScreenManager::OnDestroy() {
    // The tween moves the list's element, so it must not outlive this screen.
    if (slide_.IsActive()) slide_.Kill();
}

void SettingsScreenManager::Start() {
    ShowButtons();
    // Must follow ShowButtons: hidden buttons change the content's height, which the comparison
    // below relies on.
    if (auto* content = scrollContent.get()) engine::ui::RebuildLayout(*content);
    if (auto* list = scroll.get()) {
        // A list that fits has nothing to scroll.
        const bool fits = list->ViewRect().height >= list->ContentRect().height;
        list->SetEnabled(!fits);
    }
    Bind();
    RefreshMusicButton();
    RefreshSoundButton();
    FitSafeArea();
    ScrollToTop();
    // Built while already enabled: the first visit slides in too.
    if (!homeKnown_) SlideIn();
}

// Without remote parameters the struct's defaults apply, which show the buttons except restoring
// purchases. Visibility is settled here, once, from Start, so restorePurchases has to be set
// before then for its button to appear.
void SettingsScreenManager::ShowButtons() {
    try {
        params_ = DataDefaultParamsHelper::GetRemoteParam<SettingsScreenParamFile>(
            RemoteConfigParams::key_settings_screen_params);
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
        params_ = {};
    }
    SetActive(musicButton, params_.musicButton);
    SetActive(soundButton, params_.soundButton);
    SetActive(languagesButton, params_.languageButton);
    SetActive(rateUsButton, params_.rateUsButton);
    SetActive(termsOfUseButton, params_.termsOfUseButton);
    SetActive(privacyPolicyButton, params_.privacyPolicyButton);
    // Nothing to restore from without a shop.
    SetActive(restorePurchasesButton, params_.restorePurchasesButton && restorePurchases != nullptr);

    // The debug screen is for development builds only; a missing file counts as production
    // (reading it logs the warning).
    const auto environment = VantorStreamingAssetsHelper::readStreamingAssetFileData(kEnvironmentFile);
    // The match is exact; any other content hides the button.
    SetActive(debugScreenButton, environment && *environment == "development");
}

// Must run once: listeners add up, and a second music listener would switch the music straight
// back on the same tap.
void SettingsScreenManager::Bind() {
    OnClick(musicButton, [this] {
        if (auto* audio = MusicSfxActionManager::instance) audio->SetMusicEnabled(!audio->MusicEnabled());
        RefreshMusicButton();
    });
    OnClick(soundButton, [this] {
        if (auto* audio = MusicSfxActionManager::instance) audio->SetSfxEnabled(!audio->SfxEnabled());
        RefreshSoundButton();
    });
    OnClick(languagesButton, [this] { LanguageButtonPressed(); });
    OnClick(rateUsButton, [] {
        if (auto* rate = RateUs::RateUsActionManager::instance) rate->RateApp();
        Firebase::FirebaseAnalyticsManager::Log("rate_us_settings");
    });
    OnClick(termsOfUseButton, [this] {
        engine::OpenAppLink(runtime(), [](const engine::AppLinks& links) { return links.termsOfUseUrl; });
        Firebase::FirebaseAnalyticsManager::Log("terms_of_use_settings");
    });
    OnClick(privacyPolicyButton, [this] {
        engine::OpenAppLink(runtime(), [](const engine::AppLinks& links) { return links.privacyPolicyUrl; });
        Firebase::FirebaseAnalyticsManager::Log("privacy_policy_settings");
    });
    OnClick(debugScreenButton, [this] {
        // Asked first, so a build without the scene logs a warning and stays on the settings
        // screen.
        if (runtime().HasScene(kDebugScene))
            runtime().LoadScene(kDebugScene);
        else
            engine::LogWarning(std::string("The debug screen is not in this build: no scene ") + kDebugScene);
    });
    OnClick(restorePurchasesButton, [this] {
        if (restorePurchases) restorePurchases();
    });
}

// The list of languages comes from one module and the current choice from the other, so both are
// needed. An empty list yields no next language and changes nothing.
void SettingsScreenManager::LanguageButtonPressed() {
    auto* languages = Language::LanguageManager::instance;
    auto* actions = Language::LanguageActionManager::instance;
    if (!languages || !actions) return;
    if (auto next = NextLanguage(languages->AvailableLanguages(), actions->GetLanguage()))
        actions->SetLanguage(*next);
}

void SettingsScreenManager::RefreshMusicButton() {
    auto* audio = MusicSfxActionManager::instance;
    // Without an audio module the icon shows the sound as on.
    ShowIcon(musicButton, !audio || audio->MusicEnabled() ? musicOnSprite : musicOffSprite);
}

void SettingsScreenManager::RefreshSoundButton() {
    auto* audio = MusicSfxActionManager::instance;
    ShowIcon(soundButton, !audio || audio->SfxEnabled() ? soundOnSprite : soundOffSprite);
}

// Shrinks the list by half the bottom inset and a quarter of the top one, and lowers the title by
// half the top inset. On 1440x3200 with safe y 80 and height 2960, a unit factor of 0.75 gives
// bottom 30 and top 30: the list loses 60 in height, a pivot of 0.5 keeps its centre, and the
// title drops 60. The changes are relative, so a second call would apply them again.
void SettingsScreenManager::FitSafeArea() {
    auto* list = scroll.get();
    auto* canvas = engine::ui::CanvasSystem::Find(runtime());
    if (!list || !canvas) return;
    const auto& screen = canvas->screen();
    const engine::Rect safe = canvas->SafeAreaPixels();
    // Turns pixels into interface units, with the screen's width taken as 1080 units.
    const float units = 1080.0f / static_cast<float>(screen.width);
    const float bottom = safe.y * units * 0.5f;
    const float top = (static_cast<float>(screen.height) - safe.y - safe.height) * units * 0.25f;
    // The bottom edge rises and the top edge comes down; the pivot decides how the centre moves.
    engine::RectTransform& r = list->element().rect();
    r.sizeDelta.y -= bottom + top;
    r.anchoredPosition.y += bottom * (1 - r.pivot.y) - top * r.pivot.y;
    if (auto* title = header.get()) title->rect().anchoredPosition.y -= 2 * top;
}

void SettingsScreenManager::ScrollToTop() {
    if (auto* list = scroll.get()) {
        // Left-over scrolling speed would carry the list away from the top again.
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1);
    }
}

}  // namespace Vantor
