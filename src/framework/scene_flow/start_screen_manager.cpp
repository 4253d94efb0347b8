/*
 * Starts the services that are present, begins loading the next scene in the background and shows
 * the logo meanwhile. Activation is held from the start and released by ShowLogo after the
 * three-second wait and the one-second fade, so the change comes after about four seconds at the
 * earliest.
 */
#include "framework/scene_flow/start_screen_manager.h"

#include "platform/files/folders.h"
#include "platform/services/analytics_services.h"
#include "platform/services/startup_sdks.h"
#include "platform/ui/ui_tweens.h"

namespace Vantor {

void StartScreenManager::Start() {
    engine::Runtime& rt = runtime();
    if (auto* sdks = rt.TryGet<engine::StartupSdks>()) {
        const auto settings = engine::SdkSettings::Load(rt.Get<engine::Folders>());
        sdks->InitGameAnalytics();  // no tracking question off iOS
        sdks->InitMediation(settings.mediationSdkKey);
        sdks->InitAttribution(settings.attributionAppToken, "production", "info", true);
    }
    if (auto* kit = rt.TryGet<engine::PublisherKit>()) {
        kit->GameStarted();
        kit->HideDebugOverlay();
    }
    // The desktop build steps at 60 frames a second already.
    async = rt.LoadSceneAsync("LoadingScreen");
    async->allowSceneActivation = false;
    StartRoutine(ShowLogo());
}

engine::Routine StartScreenManager::ShowLogo() {
    co_await engine::WaitSeconds(kLogoSeconds);
    // The callback holds its own share of the operation and does not touch this component.
    auto op = async;
    if (engine::ui::Image* logo = logoImage.get())
        engine::ui::DoFade(*logo, 0, kFadeSeconds).OnComplete([op] { op->allowSceneActivation = true; });
    else
        op->allowSceneActivation = true;
}

}  // namespace Vantor
