// The interface that plays a word: the scene camera over the board, and four interface variants
// (one per screen shape) with the title, hint buttons, letter slots and keyboard.
#include "scenes/game_interface.h"

#include <string>

#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/ui/build.h"
#include "platform/ui/layout.h"
#include "presentation/language/language_attachment.h"
#include "puzzle/game_screen.h"
#include "scenes/palette.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;
namespace P = Vantor::Puzzle;

// Builds the interface of a word in four complete copies, one per screen shape, together with the
// board camera and a manager that receives them all. BuildGameInterface walks the shape table and
// calls BuildHud for each row; BuildHud creates one inactive variant and fills the pointers of its
// HUD, word and keyboard managers. Sizes follow from the row: the bar height sets the round
// buttons and title, and the key scale sets slots and keys. The order of the table matters,
// because its index decides which camera manager field a variant lands in. Button presses travel
// through the action functions supplied by the caller.
constexpr Color kWhiteInk = Color::White();
// This many slots are built in advance for each variant, so the four variants hold 64 in total. A
// word with more letters than this would have no slot for the rest.
constexpr int kSlots = 16;  // more than the longest word of any language

// Where a variant puts things, in canvas units from the top of the screen.
struct HudShape {
    const char* name;
    float barHeight;   // the top bar, above the scene square
    float sceneSide;   // the square's side
    float lowerTop;    // where the slot row's area begins (the square's bottom edge)
    float keyScale;    // keyboard and slot size
    float barHidden;   // part of the bar built above the screen (the tallest variant slides it down under a notch)
};

// The order is fixed: BuildGameInterface assigns rows 0 to 3 to the camera manager's fields by
// index and treats row 0 as the tallest. In each row lowerTop equals barHeight plus sceneSide, for
// example 160 + 1080 = 1240 and 74 + 756 = 830, so changing one of them means changing the sum as
// well.
constexpr HudShape kShapes[] = {
    {"hud2_165", 160, 1080, 1240, 1.0f, 130},
    {"hud1_777", 116, 972, 1088, 1.0f, 0},
    {"hud1_6", 86, 972, 1058, 0.92f, 0},
    {"hud1_333", 74, 756, 830, 0.82f, 0},
};

ui::Builder Text(ui::Builder parent, const std::string& name, const std::string& file, const std::string& key,
                 int size, Color color) {
    auto text = parent.Child(name).Text("", size, color);
    text.Get<ui::Text>().SetBold(true);
    auto& attachment = text.Add<Vantor::Language::LanguageAttachment>().Get<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = file;
    attachment.languageKey = key;
    return text;
}

// Sizes and speeds here are in canvas units, unlike ObjectParticles, which works in the much
// smaller units of the board. The burst does not play by itself; the manager holding the returned
// reference has to start it. Without a render system the sprite stays unset.
engine::ParticleBurst& UiSparkles(Element& parent, engine::Runtime& rt, const std::string& name, int count) {
    Element& e = parent.AddChild(name, false);
    e.rect().SetSize({10, 10});
    auto& burst = e.AddComponent<engine::ParticleBurst>();
    burst.count = count;
    burst.playOnAwake = false;
    burst.lifetime = {0.4f, 0.8f};
    burst.speed = {120, 260};
    burst.size = {18, 34};
    burst.startColorA = Color::Rgb(255, 214, 92);
    burst.startColorB = Color::White();
    if (auto* render = rt.TryGet<engine::RenderSystem>()) burst.sprite = render->LoadSprite("UI/Game/sparkle");
    return burst;
}

// The key template: a button with its picture, the key component, and the letter as first child.
engine::Template KeyPrefab(float scale) {
    // The scale is captured by value because keys are built from the template later, after
    // BuildHud has returned.
    return {"Key", [scale](Element& root) {
                const float side = 128 * scale;
                auto key = ui::Builder(root).Size(side, side).Image("UI/Game/key").Button();
                auto label = key.Child("Letter").Stretch(0, 10 * scale, 0, 0).Text("", int(64 * scale), kInk);
                label.Get<ui::Text>().SetBold(true);
                label.Get<ui::Text>().raycastTarget = false;
                auto& layout = root.AddComponent<ui::LayoutElement>();
                // Minimum and preferred size are equal, so a layout that runs short of room has no
                // slack to squeeze the key. At scale 0.82 the side is 128 * 0.82 = 104.96.
                layout.preferredWidth = layout.minWidth = side;
                layout.preferredHeight = layout.minHeight = side;
                root.AddComponent<P::KeyboardKeyManager>();
            }};
}

// Non-owning pointers into one variant. The elements belong to the canvas tree and the pointers
// are valid as long as that tree is.
struct BuiltHud {
    P::HUDManager* hud = nullptr;
    P::WordManager* words = nullptr;
    P::KeyboardManager* keyboard = nullptr;
    Element* topBar = nullptr;
    Element* lower = nullptr;
};

BuiltHud BuildHud(engine::Runtime& rt, Element& canvas, const HudShape& shape, const GameInterfaceActions& actions) {
    BuiltHud built;
    // Each variant starts switched off; the camera manager gets all four and picks the one to
    // show.
    auto root = ui::Build(canvas, shape.name).Stretch().Active(false);
    auto& hud = root.Add<P::HUDManager>().Get<P::HUDManager>();
    built.hud = &hud;
    const auto barSprite = ui::SlicedSprite(rt, "UI/Game/topbar", 48);
    const auto panelSprite = ui::SlicedSprite(rt, "UI/Game/keyboard_panel", 64);

    // Top bar: pause, title, the two hint buttons.
    const float barTotal = shape.barHeight + shape.barHidden;
    auto bar = root.Child("TopBar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, barTotal).Pos(0, shape.barHidden)
                   .Sliced(barSprite);
    bar.Get<ui::Image>().raycastTarget = false;
    built.topBar = &bar.element();
    hud.topHud = &bar.element();
    // Anchored to the bar's bottom edge with the height of the visible part, so buttons and title
    // stay out of the portion above the screen.
    auto content = bar.Child("Content").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, shape.barHeight);
    // Leaves 12 units of the bar free and stops growing at 110. The four bars of 160, 116, 86 and
    // 74 give buttons of 110, 104, 74 and 62.
    const float button = std::min(shape.barHeight - 12, 110.0f);
    auto roundButton = [&](const std::string& name, const std::string& sprite, const std::string& icon, float x,
                           Vec2 anchor) {
        auto b = content.Child(name).Anchor(anchor).Size(button, button).Pos(x, 0).Image(sprite).Button();
        // The icon ignores raycasts so that the round button under it gets the tap. Its size and
        // small upward shift are fractions of the button, so they hold for the smaller bars too.
        b.Child("Icon").Size(button * 0.6f, button * 0.6f).Pos(0, button * 0.05f).Image(icon).Raycast(false);
        return b;
    };
    auto pause = roundButton("PauseButton", "UI/Game/button_round_teal", "UI/Game/icon_pause", 30 + button / 2, {0, 0.5f});
    if (actions.pause) pause.Get<ui::Button>().AddListener(actions.pause);
    else pause.Active(false);

    // The font is 55 percent of the bar height, capped at 64 and cut to a whole number: 160 gives
    // 64, 116 gives 63, 86 gives 47 and 74 gives 40.
    auto title = content.Child("Title").Stretch(200, 0, 200, 0).Text("", int(std::min(64.0f, shape.barHeight * 0.55f)), kWhiteInk);
    title.Get<ui::Text>().SetBold(true);
    title.Get<ui::Text>().raycastTarget = false;
    hud.title = &title.Get<ui::Text>();

    // Counts inward from the right edge: a 30 margin, the whole video button, a 16 gap, then half
    // of this button. With a 110 button the centre is at -211 and the video button's at -85, which
    // are 126 apart.
    auto coin = roundButton("CoinHintButton", "UI/Game/button_round", "UI/Game/icon_hint_bulb", -(30 + button * 1.5f + 16),
                            {1, 0.5f});
    // An empty hint action leaves the button visible without a listener, unlike pause, where an
    // empty action hides the button.
    if (actions.coinHint) coin.Get<ui::Button>().AddListener(actions.coinHint);
    auto price = coin.Child("Price").Anchor({0.5f, 0}).Size(button * 0.8f, button * 0.34f).Pos(0, -button * 0.04f)
                     .Sliced(ui::SlicedSprite(rt, "UI/pill", 47), kInk);
    price.Get<ui::Image>().raycastTarget = false;
    auto priceText = price.Child("Text").Stretch().Text("", int(button * 0.28f), Color::White());
    priceText.Get<ui::Text>().SetBold(true);
    // The price text is left empty here; this component on the same element is what supplies the
    // label.
    priceText.Add<P::CoinClueLabelManager>();
    hud.coinCluesButton = &coin.Get<ui::Button>();
    auto video = roundButton("VideoHintButton", "UI/Game/button_round_teal", "UI/Game/icon_video", -(30 + button / 2),
                             {1, 0.5f});
    if (actions.videoHint) video.Get<ui::Button>().AddListener(actions.videoHint);
    hud.videoCluesButton = &video.Get<ui::Button>();

    // Gets no listener here. The HUD manager receives the button and has to decide on its use.
    auto debug = root.Child("DebugButton").Anchor({0, 0}).Pivot({0, 0}).Size(110, 44).Pos(16, 16).Image("", kAccent).Button();
    debug.Child("Label").Stretch().Text("DEBUG", 22, Color::White()).Raycast(false);
    hud.debugButton = &debug.Get<ui::Button>();

    // The lower part: slot row and keyboard on a soft panel.
    const float s = shape.keyScale;
    // A zero-height strip at the bottom edge of the scene square. Slot row and keyboard hang from
    // it by their offsets, so moving this one element shifts both together.
    auto lower = root.Child("Lower").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0).Pos(0, -shape.lowerTop);
    built.lower = &lower.element();
    auto letters = lower.Child("LettersContainer").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(1080, 150 * s).Pos(0, -24 * s);
    auto& row = letters.Add<ui::HorizontalLayoutGroup>().Get<ui::HorizontalLayoutGroup>();
    row.childAlignment = ui::TextAnchor::MiddleCenter;
    row.spacing = 6 * s;
    // The row's width follows its contents, so the 1080 above is just a starting value. At scale 1
    // a six-letter word needs 6 * 120 + 5 * 6 = 750 units. The height is not fitted and stays as
    // set.
    auto& rowFit = letters.Add<ui::ContentSizeFitter>().Get<ui::ContentSizeFitter>();
    rowFit.horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    hud.lettersContainer = &letters.element();

    auto& words = root.Add<P::WordManager>().Get<P::WordManager>();
    built.words = &words;
    words.container = &letters.element();
    // The slots are pushed in order, so the position in words.letters equals letterIndex. They
    // start inactive, and a word needs as many switched on as it has letters.
    for (int i = 0; i < kSlots; ++i) {
        // The holder carries the layout size and is what the row positions. The visible letter is
        // a child of it, so it can be moved or scaled without disturbing its neighbours.
        auto holder = letters.Child("Slot " + std::to_string(i)).Size(120 * s, 140 * s).Active(false);
        auto& holderLayout = holder.Add<ui::LayoutElement>().Get<ui::LayoutElement>();
        holderLayout.preferredWidth = holderLayout.minWidth = 120 * s;
        holderLayout.preferredHeight = holderLayout.minHeight = 140 * s;
        auto slot = holder.Child("Letter").Size(120 * s, 140 * s).Image("UI/Game/slot_ok");
        auto& letter = slot.Add<P::WordLetterManager>().Get<P::WordLetterManager>();
        letter.letterIndex = i;
        letter.bgImage = &slot.Get<ui::Image>();
        auto shine = slot.Child("Cursor").Stretch().Image("UI/Game/slot_cursor").Raycast(false);
        letter.shineImage = &shine.Get<ui::Image>();
        auto character = slot.Child("Character").Stretch(0, 16 * s, 0, 0).Text("", int(72 * s), Color::White());
        character.Get<ui::Text>().SetBold(true);
        character.Get<ui::Text>().raycastTarget = false;
        letter.character = &character.Get<ui::Text>();
        auto* render = rt.TryGet<engine::RenderSystem>();
        // Gives null when there is no render system, so the sprite fields below may be null and
        // the slots are still built.
        auto load = [render](const char* path) { return render ? render->LoadSprite(path) : nullptr; };
        letter.okBgSprite = load("UI/Game/slot_ok");
        letter.errorBgSprite = load("UI/Game/slot_error");
        letter.predefinedBgSprite = load("UI/Game/slot_predefined");
        letter.clueBgSprite = load("UI/Game/slot_clue");
        letter.selectedLetterSprite = load("UI/Game/slot_cursor");
        letter.wordCompletedSprite = load("UI/Game/slot_completed");
        // Each slot owns its two bursts, so several letters can sparkle at the same time without
        // sharing one emitter.
        letter.clueParticles = &UiSparkles(slot.element(), rt, "ClueParticles", 14);
        letter.levelCompleteParticles = &UiSparkles(slot.element(), rt, "CompleteParticles", 10);
        words.letters.push_back(&letter);
    }

    // Repeats the slot row's numbers: its offset of 24, its height of 150, then a gap of 30. That
    // is 204 at scale 1 and about 167 at 0.82. If the row's offset or height changes, this has to
    // follow.
    const float keyboardTop = (24 + 150 + 30) * s;
    // The height allows three rows of keys at the 128 side used in KeyPrefab, plus 40 that does
    // not scale. At scale 1 this is 3 * 128 + 40 = 424.
    auto keyboardArea = lower.Child("Keyboard").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(1040, 3 * 128 * s + 40).Pos(0, -keyboardTop)
                            .Sliced(panelSprite, Color{1, 1, 1, 0.9f});
    keyboardArea.Get<ui::Image>().raycastTarget = false;
    hud.keyboard = &keyboardArea.element();
    // A sizeless parent at the panel's middle for the key layouts. The HUD manager and the
    // keyboard manager both point to it, so they work on the same element.
    auto layouts = keyboardArea.Child("KeyLayouts").Size(0, 0);
    hud.keyLayouts = &layouts.element();
    auto& keyboard = root.Add<P::KeyboardManager>().Get<P::KeyboardManager>();
    built.keyboard = &keyboard;
    keyboard.layoutsParent = &layouts.element();
    keyboard.keyPrefab = KeyPrefab(s);

    // Level complete: a cheer above the scene, a prompt below it.
    const float free = shape.sceneSide / 2;
    auto cheer = Text(root, "CongratulationsText", "game_screen", "gamescreen.congratulations", 110, kAccent)
                     .Anchor({0.5f, 0.5f}).Size(1000, 140).Pos(0, free + 150).Active(false);
    hud.congratulationsText = &cheer.Get<ui::Text>();
    auto tap = Text(root, "TapText", "game_screen", "gamescreen.tap", 60, kInk)
                   .Anchor({0.5f, 0.5f}).Size(1000, 110).Pos(0, -free - 110).Active(false);
    hud.tapText = &tap.Get<ui::Text>();
    for (int i = 0; i < 2; ++i) {
        auto line = root.Child(i == 0 ? "WinLine" : "WinLine2").Anchor({0.5f, 0.5f}).Size(600, 40)
                        .Pos(0, i == 0 ? free + 70 : -free - 40).Image("UI/Game/win_line").Active(false).Raycast(false);
        auto& image = line.Get<ui::Image>();
        image.type = ui::Image::Type::Filled;
        image.fillMethod = ui::Image::FillMethod::Horizontal;
        // A filled image with amount 0 shows nothing, so activating the line is not enough; the
        // amount has to be raised to draw it from one side to the other.
        image.SetFillAmount(0);
        (i == 0 ? hud.winLineImage : hud.winLineImage2) = &image;
    }
    // Sits 40 units above the top edge so that the pieces fall into view. It is inactive and
    // playOnAwake is off, so it must be both activated and played.
    Element& confetti = root.Child("LevelCompleteParticles").Anchor({0.5f, 1}).Size(10, 10).Pos(0, 40).Active(false);
    auto& burst = confetti.AddComponent<engine::ParticleBurst>();
    burst.count = 120;
    burst.playOnAwake = false;
    burst.duration = 1.5f;
    burst.lifetime = {2.0f, 3.2f};
    burst.speed = {100, 500};
    // Points straight down, with the spread and the 500 emit radius scattering the pieces across
    // the width. Gravity then pulls the same way.
    burst.direction = -90;
    burst.spread = 70;
    burst.emitRadius = 500;
    burst.gravity = {0, -500};
    burst.size = {18, 30};
    burst.startColorA = kAccent;
    burst.startColorB = Color::Rgb(47, 143, 131);
    burst.endTint = {1, 1, 1, 0.2f};
    if (auto* render = rt.TryGet<engine::RenderSystem>()) burst.sprite = render->LoadSprite("UI/Game/confetti");
    hud.levelCompleteParticles = &burst;

    // The tutorial: a shine behind the key and a hand under it.
    auto shine = root.Child("TutorialShine").Anchor({0, 0}).Size(260 * s, 260 * s).Image("UI/Game/shine").Raycast(false).Active(false);
    hud.tutorialShineImage = &shine.Get<ui::Image>();
    // The pivot is a point of the 160 by 180 picture, 67 units from the left and 4 from the top.
    // Positioning the hand puts that point on the target, not the picture's centre, so a new
    // picture needs new numbers.
    auto hand = root.Child("TutorialHand").Anchor({0, 0}).Pivot({67.0f / 160, 1 - 4.0f / 180}).Size(160, 180)
                    .Image("UI/Game/hand").Raycast(false).Active(false);
    hand.Add<P::HandTutorialManager>();
    hud.tutorialHandImage = &hand.Get<ui::Image>();
    // The shine sits behind the keys, the hand in front of them.
    shine.element().SetParent(keyboardArea.element());
    // The reparented shine would otherwise come after KeyLayouts among the panel's children and be
    // drawn over the keys. The panel's own picture still lies behind it.
    shine.element().SetAsFirstSibling();
    return built;
}

}  // namespace

// Sizes and speeds are in board units, where the whole board is 10.8 wide, so a sparkle of 0.18 to
// 0.36 corresponds to 18 to 36 of the board's 1080. The runtime is captured by reference and must
// still exist whenever the template is built.
engine::Template ObjectParticles(engine::Runtime& rt) {
    return {"ObjectParticles", [&rt](Element& root) {
                root.SetActive(false);
                auto& burst = root.AddComponent<engine::ParticleBurst>();
                burst.count = 36;
                burst.playOnAwake = false;
                burst.lifetime = {0.5f, 1.0f};
                burst.speed = {1.5f, 3.5f};
                burst.size = {0.18f, 0.36f};
                burst.emitRadius = 0.4f;
                burst.startColorA = Color::Rgb(255, 214, 92);
                burst.startColorB = Color::White();
                // Lifts the burst above board sprites with a lower sorting order.
                burst.sortingOrder = 10;
                if (auto* render = rt.TryGet<engine::RenderSystem>()) burst.sprite = render->LoadSprite("UI/Game/sparkle");
            }};
}

GameInterface BuildGameInterface(engine::Runtime& rt, engine::Scene& scene, Element& canvas,
                                 const GameInterfaceActions& actions) {
    GameInterface built;
    Element& cameraElement = scene.CreateRoot("SceneCamera");
    // Centres the camera on a board whose corner is at the origin. An orthographic size of 5.4 is
    // half the visible height, so the view runs from 0 to 10.8, which is 1080 pixels at 100 per
    // unit. Position and size must change together.
    cameraElement.transform().localPosition = {5.4f, 5.4f, -10};
    auto& camera = cameraElement.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.4f;
    camera.backgroundColor = kPaper;
    // A mask with a single bit: this camera draws just the game object layer, so anything meant
    // for the board has to be put on that layer.
    camera.cullingMask = 1u << P::kGameObjectLayer;
    built.sceneCamera = &camera;

    Element* variants[4] = {};
    Element* tallestBar = nullptr;
    Element* tallestLower = nullptr;
    for (int i = 0; i < 4; ++i) {
        BuiltHud hud = BuildHud(rt, canvas, kShapes[i], actions);
        variants[i] = &hud.hud->element();
        built.huds.push_back(hud.hud);
        // The comma joins both assignments under the one condition. The tallest variant is the one
        // whose bar has a hidden part, so its bar and lower strip are kept for the camera manager
        // to move.
        if (i == 0) tallestBar = hud.topBar, tallestLower = hud.lower;
    }

    // A child of the canvas rather than of a variant, so one arrow serves all four, and being
    // added after them it is drawn on top. Its pivot lies 127 units down the 150-high picture,
    // near the lower end, and that is the point a position refers to.
    auto arrow = ui::Build(canvas, "TutorialArrow").Pivot({0.5f, 1 - 127.0f / 150}).Size(120, 150)
                     .Image("UI/Game/arrow_down").Raycast(false).Active(false);
    auto& cameraManager = canvas.AddComponent<P::SceneCameraManager>();
    cameraManager.sceneCamera = &camera;
    // These indices mirror kShapes row by row. Reordering the table without changing these lines
    // would show a layout made for another screen shape.
    cameraManager.hud2_165 = variants[0];
    cameraManager.hud1_777 = variants[1];
    cameraManager.hud1_6 = variants[2];
    cameraManager.hud1_333 = variants[3];
    cameraManager.hud2_165TopBar = tallestBar;
    cameraManager.hud2_165Lower = tallestLower;
    cameraManager.tutorialArrowSprite = &arrow.Get<ui::Image>();
    built.cameraManager = &cameraManager;
    return built;
}

}  // namespace scenes
