// The game screen: a level's scene in a square viewport, under the interface that plays it.
#include <string>

#include "levels/level_actions_manager.h"
#include "platform/render/render_system.h"
#include "presentation/analytics/firebase_events_manager.h"
#include "puzzle/game_screen.h"
#include "scenes/audio_sources.h"
#include "scenes/game_interface.h"
#include "scenes/level_complete_popup.h"
#include "scenes/level_popups.h"
#include "scenes/palette.h"
#include "screens/popups/popup_template.h"

namespace scenes {
namespace {

using engine::Element;
namespace ui = engine::ui;
namespace P = Vantor::Puzzle;

constexpr engine::Color kSky = engine::Color::Rgb(255, 236, 208);

// The pause menu: go on playing, or leave the level (and the life it took) for the map.
engine::Template QuitGamePopup() {
    return LevelPausePopup();
}

}  // namespace

void BuildGameScreen(engine::Runtime& rt, engine::Scene& scene) {
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kSky;

    // Kept across scene changes; a second copy removes itself.
    Element& data = scene.CreateRoot("GameDataManager");
    data.AddComponent<P::GameDataManager>();
    data.SurviveSceneChanges();

    // The scene's containers; the camera comes with the interface.
    Element& world = scene.CreateRoot("SceneRoot");
    Element& backgrounds = world.AddChild("Backgrounds");
    Element& characters = world.AddChild("Characters");
    Element& objectsRoot = world.AddChild("Objects");

    Element& canvas = scene.CreateRoot("GameCanvas");
    canvas.rect().Stretch();
    canvas.AddComponent<ui::Canvas>();
    Element& popups = scene.CreateRoot("PopupCanvas");
    popups.rect().Stretch();
    popups.AddComponent<ui::Canvas>().SetSorting("Default", 10);

    auto& game = canvas.AddComponent<P::GameStateManager>();
    game.popupCanvas = &popups;
    game.quitGamePopupPrefab = QuitGamePopup();

    auto& objects = world.AddComponent<P::ObjectsManager>();
    objects.backgroundContainer = &backgrounds;
    objects.charactersContainer = &characters;
    objects.objectsContainer = &objectsRoot;
    objects.objectParticlesPrefab = ObjectParticles(rt);

    GameInterfaceActions actions;
    if (game.quitGamePopupPrefab.build) actions.pause = [&game] { game.PauseButtonPressed(); };
    actions.coinHint = [&game] { game.CoinClueButtonPressed(); };
    actions.videoHint = [&game] { game.VideoClueButtonPressed(); };
    const GameInterface built = BuildGameInterface(rt, scene, canvas, actions);
    game.hudManagers = built.huds;
    game.sceneCameraManager = built.cameraManager;

    AddMusic(rt, canvas, kGameMusic);
    AddSoundEffects(rt, canvas);
    AddTapSounds(canvas);

    canvas.AddComponent<P::SavedStateManager>();
    canvas.AddComponent<Vantor::FirebaseEventsManager>();
    if (auto* levels = Vantor::Level::LevelActionsManager::instance)
        levels->levelCompletePopupPrefab = LevelCompletePopup();
}

void RegisterGameScreen(engine::Runtime& runtime) {
    runtime.RegisterScene("GameScreen", [&runtime](engine::Scene& s) { BuildGameScreen(runtime, s); });
}

}  // namespace scenes
