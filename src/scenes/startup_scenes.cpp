// The first three screens: the start screen with the logo, the loading screen that starts the
// modules, and the loaded screen with the play button; and a stand-in game screen.
#include <memory>
#include <string>

#include "framework/module/vantor_modules_loader.h"
#include "framework/scene_flow/loaded_screen_manager.h"
#include "framework/scene_flow/loading_screen_manager.h"
#include "framework/scene_flow/start_screen_manager.h"
#include "economy/lives/lives_action_manager.h"
#include "framework/scene_flow/orvello_scene_manager.h"
#include "levels/level_actions_manager.h"
#include "platform/render/render_system.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/build.h"
#include "scenes/palette.h"
#include "presentation/language/language_attachment.h"
#include "scenes/audio_sources.h"
#include "scenes/module_lists.h"
#include "scenes/terms_popup.h"
#include "screens/popups/popup_template.h"
#include "screens/terms/terms_of_services_manager.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
namespace ui = engine::ui;


// Every way into a level selects it first, so the level played, titled and booked is the same.
// Without a life to spend, play opens the map instead, where the lives come back.
std::string StartCurrentLevel(engine::Runtime& rt) {
    auto* lives = Vantor::Lives::LivesActionManager::instance;
    // All four conditions must hold. With lives in use, none unlimited and 0 left, play is held
    // back; unlimited lives let the player in even at 0, and so does the absence of a lives
    // manager.
    const bool noLife = lives && lives->UseLives() && !lives->HasUnlimitedLives() && lives->GetLives() <= 0;
    // Sends the player to the map only if that scene is registered. Otherwise the level starts
    // even without a life, so the button still leads somewhere.
    if (noLife && rt.HasScene("MenuScreen")) return "MenuScreen";
    auto* levels = Vantor::Level::LevelActionsManager::instance;
    // Without a level manager there is nothing to select or start, so the plain game scene is
    // opened.
    if (!levels) return Vantor::OrvelloSceneManager::kGameScene;
    // The lowest level that can be selected is 1: a current level of 0 becomes 1, while 7 stays 7.
    levels->SetSelectedLevel(std::max(1, levels->getCurrLevel()));
    // Comes after the selection, so that the level started is the selected one; the scene name is
    // asked for only after that.
    levels->LevelStart();
    return Vantor::OrvelloSceneManager::NextLevelScene();
}

ui::Builder SlicedBox(Element& parent, const std::string& name, engine::SpritePtr sprite, Color color) {
    return ui::Build(parent, name).Sliced(std::move(sprite), color);
}

// The paper background every start-up screen shares.
Element& ScreenCanvas(engine::Runtime& rt, engine::Scene& scene, const char* name) {
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kPaper;
    Element& canvas = scene.CreateRoot(name);
    canvas.rect().Stretch();
    canvas.AddComponent<ui::Canvas>();
    ui::Build(canvas, "Background").Stretch().Image("", kPaper);
    // A scene of the game fills the middle of the screen behind the logo and the button.
    auto scenery = ui::Build(canvas, "Scenery").Anchors({0, 0.5f}, {1, 0.5f}).Size(0, 1080).Pos(0, -60)
                       .Image("Backgrounds/bg_garden");
    // The picture is decoration and must not catch taps.
    scenery.Get<ui::Image>().raycastTarget = false;
    return canvas;
}

// Shared by the loading and the loaded screen, so the logo stands in the same place on both.
ui::Builder Logo(Element& canvas) {
    auto logo = ui::Build(canvas, "Logo").Anchor({0.5f, 1}).Size(706, 284).Pos(0, -370).Image("UI/logo");
    logo.Get<ui::Image>().preserveAspect = true;
    return logo;
}

// Uses a logo of its own without the top anchor of Logo(), and hands its image to the manager.
void BuildStartScreen(engine::Runtime& rt, engine::Scene& scene) {
    Element& canvas = ScreenCanvas(rt, scene, "StartCanvas");
    auto logo = ui::Build(canvas, "Logo").Size(706, 284).Image("UI/logo");
    auto& manager = canvas.AddComponent<Vantor::StartScreenManager>();
    manager.logoImage = engine::Ref<ui::Image>(&logo.Get<ui::Image>());
}

void BuildLoadingScreen(engine::Runtime& rt, engine::Scene& scene) {
    // The modules and their loader wait inactive until the screen has faded in.
    Element& modules = scene.CreateRoot("Modules", false);
    Element& loaderElement = scene.CreateRoot("ModulesLoader", false);
    auto& loader = loaderElement.AddComponent<Vantor::VantorModulesLoader>();
    BuildModules(modules, loader);

    Element& canvas = ScreenCanvas(rt, scene, "LoadingCanvas");
    auto logo = Logo(canvas);
    const auto pill = ui::SlicedSprite(rt, "UI/pill", 47);
    const auto panel = ui::SlicedSprite(rt, "UI/panel", 32);

    auto loadingText = ui::Build(canvas, "LoadingText").Anchor({0.5f, 0}).Size(800, 70).Pos(0, 328)
                           .Text("", 44, kInk);
    loadingText.Get<ui::Text>().SetBold(true);
    auto barBg = SlicedBox(canvas, "LoadingBarBg", pill, Color::Rgb(232, 220, 240)).Anchor({0.5f, 0}).Pivot({0.5f, 0})
                     .Size(800, 60).Pos(0, 204);
    auto bar = ui::Build(barBg, "LoadingBar").Stretch(8, 8, 8, 8).Image("", kGreen);
    auto& barImage = bar.Get<ui::Image>();
    barImage.type = ui::Image::Type::Filled;
    // Starts empty, so no full bar shows before the loader reports progress.
    barImage.SetFillAmount(0);
    // Connected while the loader is still inactive, so the bar is in place before loading begins.
    loader.loadingScreenBars = {Vantor::VantorModulesLoader::FillOf(barImage)};

    // Hangs by its top edge at 177 and reaches down to 67. The bar above stands on its bottom edge
    // at 204, which leaves 27 between them.
    auto tips = SlicedBox(canvas, "MessagesPanel", panel, Color::White()).Anchor({0.5f, 0}).Pivot({0.5f, 1})
                    .Size(940, 110).Pos(0, 177);
    tips.Get<ui::Image>().raycastTarget = false;
    auto tipText = ui::Build(tips, "MessagesText").Stretch(30, 0, 30, 0).Text("", 34, kInk);
    tipText.Get<ui::Text>().SetAutoSize(true, 20, 34);

    // Added as the last child so that it covers everything else on the canvas. Anything added
    // after it would show through the fade.
    auto fade = ui::Build(canvas, "FadeIn").Stretch().Image("", Color::White());

    auto& manager = canvas.AddComponent<Vantor::LoadingScreenManager>();
    manager.metaGameObject = engine::Ref<Element>(&modules);
    manager.modulesLoaderObject = engine::Ref<Element>(&loaderElement);
    manager.logoObject = engine::Ref<Element>(&logo.element());
    manager.loadingTextObject = engine::Ref<Element>(&loadingText.element());
    manager.loadingBarBgObject = engine::Ref<Element>(&barBg.element());
    manager.messagesPanelObject = engine::Ref<Element>(&tips.element());
    manager.messagesText = engine::Ref<ui::Text>(&tipText.Get<ui::Text>());
    manager.fadeInImage = engine::Ref<ui::Image>(&fade.Get<ui::Image>());
}

void BuildLoadedScreen(engine::Runtime& rt, engine::Scene& scene) {
    Element& canvas = ScreenCanvas(rt, scene, "LoadedCanvas");
    auto logo = Logo(canvas);
    // Made before the play button because the button's callback refers to it. The functions that
    // callback may need are assigned at the end of this builder, before anyone can press.
    auto& manager = canvas.AddComponent<Vantor::LoadedScreenManager>();
    const auto pill = ui::SlicedSprite(rt, "UI/pill", 47);
    auto play = SlicedBox(canvas, "PlayButton", pill, kGreen).Anchor({0.5f, 0}).Size(560, 150).Pos(0, 139)
                    .Button([&manager] { manager.PlayButtonPressed(); });
    // Created without text; the attachment below names the language file and key that its words
    // come from.
    auto playLabel = play.Child("Label").Stretch().Text("", 64, Color::White());
    playLabel.Get<ui::Text>().SetBold(true);
    auto& playText = playLabel.Add<Vantor::Language::LanguageAttachment>().Get<Vantor::Language::LanguageAttachment>();
    playText.languageFile = "main_screen";
    playText.languageKey = "loadedscreen.play";
    AddMusic(rt, canvas, kMenuMusic);
    AddSoundEffects(rt, canvas);
    // Comes after both the sound effects and the play button have been added to the canvas.
    AddTapSounds(canvas);
    // Added last, so popups opened in it appear in front of the logo and the button.
    auto popups = ui::Build(canvas, "Popups").Stretch();
    manager.logoObject = engine::Ref<Element>(&logo.element());
    manager.buttonGameObject = engine::Ref<Element>(&play.element());
    manager.popupParent = engine::Ref<Element>(&popups.element());

    // Play selects the level the player has reached, starts it and opens the game screen.
    manager.levelStart = [&rt] { return StartCurrentLevel(rt); };
    manager.termsAccepted = [] {
        auto* terms = Vantor::TermsOfService::TermsOfServicesManager::instance;
        // Without a terms manager the answer is false: the terms then count as not yet accepted.
        return terms && terms->TermsAccepted();
    };
    manager.showTermsPopup = [&rt](Element& parent) {
        // Accepting the terms goes through the same function as the play button, so the check for
        // lives applies there too.
        OpenPopup(TermsPopup([&rt] { return StartCurrentLevel(rt); }), parent);
    };
}

}  // namespace

// Ties each scene name to its builder. The builders run when a scene is opened and hold the
// runtime by reference, so it has to outlive them.
void RegisterStartup(engine::Runtime& runtime) {
    runtime.RegisterScene("StartScreen", [&runtime](engine::Scene& s) { BuildStartScreen(runtime, s); });
    runtime.RegisterScene("LoadingScreen", [&runtime](engine::Scene& s) { BuildLoadingScreen(runtime, s); });
    runtime.RegisterScene("LoadedScreen", [&runtime](engine::Scene& s) { BuildLoadedScreen(runtime, s); });
}

}  // namespace scenes
