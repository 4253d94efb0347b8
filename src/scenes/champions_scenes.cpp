// The champions mode: the intro before the first word, and the scene that plays one word on its
// coloured card with the game screen's interface.
#include <string>

#include "levels/level_actions_manager.h"
#include "platform/render/render_system.h"
#include "platform/ui/build.h"
#include "presentation/language/language_attachment.h"
#include "puzzle/champions/champions_intro_scene_manager.h"
#include "puzzle/champions/champions_league_data_manager.h"
#include "puzzle/champions/champions_league_object_manager.h"
#include "puzzle/champions/champions_league_state_manager.h"
#include "puzzle/game_screen.h"
#include "scenes/game_interface.h"
#include "scenes/level_complete_popup.h"
#include "scenes/palette.h"
#include "screens/popups/popup_template.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
namespace ui = engine::ui;
namespace P = Vantor::Puzzle;

// Builds the champions intro screen and the champions play scene, and registers both under the
// names used to load them. Each builder creates its canvas and elements in code, then passes
// pointers to a manager component that runs the screen from there. The play scene joins three
// parts: a state manager that receives the button presses, the shared game interface, and an
// object manager that needs the interface's camera. That dependency fixes the order: state manager
// first, then the interface whose buttons call it, then the object manager.
constexpr Color kSky = Color::Rgb(255, 236, 208);

// The text starts empty and carries an attachment with the language file and key, so the wording
// is looked up rather than written here. Returning the builder lets callers chain anchors and
// size. Raycasts are off so that a label lying on a button does not catch the tap meant for it.
ui::Builder LocalizedText(ui::Builder parent, const std::string& name, const std::string& file,
                          const std::string& key, int size, Color color) {
    auto text = parent.Child(name).Text("", size, color);
    text.Get<ui::Text>().raycastTarget = false;
    auto& attachment =
        text.Add<Vantor::Language::LanguageAttachment>().Get<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = file;
    attachment.languageKey = key;
    return text;
}

// Until the game's own quit popup is built: go on, or leave the word for the menu.
engine::Template ChampionsQuitPopup() {
    // The click handlers copy the transition pointer, because they run long after the build lambda
    // and its PopupParts reference are gone.
    return PopupTemplate("QuitGamePopup", {.panelSize = {880, 640}}, [](PopupParts& p) {
        PopupTitle(p, "Leave the champions?");
        PopupText(p, "This word waits for you.");
        PopupButton(p, "ContinueButton", "Play on", kPopupGreen, {0, -120},
                    [t = p.transition] { t->ClosePopup(); });
        PopupButton(p, "LeaveButton", "Leave", kPopupCoral, {0, -250}, [t = p.transition] {
            // The scene load is passed to ClosePopup as its callback instead of being started
            // beside it, so leaving goes through the popup's own closing.
            t->ClosePopup(
                [t] { t->runtime().LoadSceneAsync(P::GameScreenManager::MenuScene(t->runtime())); });
        });
    });
}

void BuildChampionsIntro(engine::Runtime& rt, engine::Scene& scene) {
    // The render system is optional: without one the clear colour is skipped and the rest of the
    // scene is still built.
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kPaper;
    Element& root = scene.CreateRoot("ChampionsIntroCanvas");
    root.rect().Stretch();
    root.AddComponent<ui::Canvas>();
    ui::Builder canvas(root);
    canvas.Child("Background").Stretch().Image("", kPaper).Raycast(false);

    // The five elements hang from the top, the button stands on the bottom; the manager places
    // and scales them by the screen's shape.
    auto icon = canvas.Child("Icon")
                    .Anchor({0.5f, 1})
                    .Pivot({0.5f, 1})
                    .Size(1000, 1000)
                    .Image("UI/Champions/intro_icon");
    icon.Get<ui::Image>().preserveAspect = true;
    icon.Raycast(false);
    auto title = LocalizedText(canvas, "Title", "main_screen", "championsintro.title", 84, kInk)
                     .Anchor({0.5f, 1})
                     .Pivot({0.5f, 1})
                     .Size(1000, 84);
    title.Get<ui::Text>().SetBold(true);
    title.Get<ui::Text>().alignment = ui::TextAnchor::MiddleCenter;
    auto separator = canvas.Child("Separator")
                         .Anchor({0.5f, 1})
                         .Pivot({0.5f, 1})
                         .Size(640, 48)
                         .Image("UI/Champions/separator")
                         .Raycast(false);
    auto message = LocalizedText(canvas, "Message", "main_screen", "championsintro.message", 52, kInk)
                       .Anchor({0.5f, 1})
                       .Pivot({0.5f, 1})
                       .Size(900, 230);
    message.Get<ui::Text>().alignment = ui::TextAnchor::UpperCenter;
    // The wording comes from a language file and its length is unknown here, so the font may
    // shrink from 52 down to 30 to stay within the 900 by 230 box.
    message.Get<ui::Text>().SetAutoSize(true, 30, 52);

    // Added before the button because the button's click handler captures this reference. Manager
    // and button live under the same canvas.
    auto& manager = canvas.Add<P::ChampionsIntroSceneManager>().Get<P::ChampionsIntroSceneManager>();
    // The manager receives this area, not the button inside it. It can place and scale the area
    // while the button keeps its own local position at the area's centre.
    auto buttonArea = canvas.Child("ButtonArea").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Size(700, 300);
    auto button = buttonArea.Child("ChampionsPlayButton")
                      .Size(600, 170)
                      .Pos(0, 0)
                      .Sliced(ui::SlicedSprite(rt, "UI/pill", 47), kGreen)
                      .Button([&manager] { manager.ButtonPressed(); });
    auto label =
        LocalizedText(button, "Label", "main_screen", "championsintro.button", 68, Color::White()).Stretch();
    label.Get<ui::Text>().SetBold(true);
    label.Get<ui::Text>().alignment = ui::TextAnchor::MiddleCenter;

    manager.iconTr = &icon.element();
    manager.titleTr = &title.element();
    manager.separatorTr = &separator.element();
    manager.messageTr = &message.element();
    manager.buttonTr = &buttonArea.element();
}

void BuildChampionsScene(engine::Runtime& rt, engine::Scene& scene) {
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kSky;

    scene.CreateRoot("ChampionsLeagueDataManager").AddComponent<P::ChampionsLeagueDataManager>();

    Element& world = scene.CreateRoot("SceneRoot");
    Element& objectsRoot = world.AddChild("Objects");

    Element& canvas = scene.CreateRoot("GameCanvas");
    canvas.rect().Stretch();
    canvas.AddComponent<ui::Canvas>();
    Element& popups = scene.CreateRoot("PopupCanvas");
    popups.rect().Stretch();
    // Sorting order 10 puts popups above the game canvas, which keeps its default order.
    popups.AddComponent<ui::Canvas>().SetSorting("Default", 10);

    // The state manager sits on the game canvas, and the three button actions below capture it by
    // reference, so it has to exist before the interface is built.
    auto& game = canvas.AddComponent<P::ChampionsLeagueStateManager>();
    game.popupCanvas = &popups;
    game.quitGamePopupPrefab = ChampionsQuitPopup();
    game.levelCompletePopupPrefab = LevelCompletePopup();

    GameInterfaceActions actions;
    // Setting the pause action also keeps the pause button visible, since BuildGameInterface hides
    // that button when the action is empty.
    actions.pause = [&game] { game.PauseButtonPressed(); };
    actions.coinHint = [&game] { game.CoinClueButtonPressed(); };
    actions.videoHint = [&game] { game.VideoClueButtonPressed(); };
    const GameInterface built = BuildGameInterface(rt, scene, canvas, actions);
    // The variants arrive in the order of the interface's shape table, with the tallest screen
    // first.
    game.hudManagers = built.huds;
    game.sceneCameraManager = built.cameraManager;

    // Comes after BuildGameInterface because gameCamera is the camera created there. The solved
    // objects' container is a child of the same world root.
    auto& objects = world.AddComponent<P::ChampionsLeagueObjectManager>();
    objects.objectsContainer = &objectsRoot;
    objects.objectParticlesPrefab = ObjectParticles(rt);
    objects.gameCamera = built.sceneCamera;
}

}  // namespace

void RegisterChampionsScenes(engine::Runtime& runtime) {
    // Registration stores a builder that receives the scene to fill. The runtime is captured by
    // reference, so it must outlive the registered scenes.
    runtime.RegisterScene("ChampionsIntroScene",
                          [&runtime](engine::Scene& s) { BuildChampionsIntro(runtime, s); });
    runtime.RegisterScene("ChampionsScene",
                          [&runtime](engine::Scene& s) { BuildChampionsScene(runtime, s); });
}

}  // namespace scenes
