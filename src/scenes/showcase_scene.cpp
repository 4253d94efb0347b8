// The engine's showcase: every interface widget, a camera with its own viewport, pictures with
// outlines, a particle burst and looping tweens. `./play --scene Showcase`.
#include <memory>
#include <string>

#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/scene2d/sprite_renderer.h"
#include "platform/tween/element_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "scenes/palette.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;

const Color kSheet = Color::Rgb(255, 248, 236);  // lighter than the screens' paper


// The text stretches over its whole parent, so the parent's box decides its place and size. The
// builder is returned so that callers can fetch the Text component and keep a reference to it.
ui::Builder Label(Element& parent, const std::string& name, const std::string& text, int size, Color color,
                  engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter) {
    return ui::Build(parent, name).Stretch().Text(text, size, color, align);
}

// Sets only the picture and its colour; callers chain the anchors, size and position. The sprite
// handle comes in by value and is moved on, so one handle can be passed to box after box.
ui::Builder PanelBox(Element& parent, const std::string& name, engine::SpritePtr panel, Color color) {
    return ui::Build(parent, name).Sliced(std::move(panel), color);
}

// Counts the button's clicks on its label and in the log.
class ShowcaseCounter : public engine::Component {
public:
    // Filled in by BuildInterface once the label exists, which is after the button's callback has
    // been made; Click therefore checks it and still counts and logs without it.
    engine::Ref<ui::Text> label;
    int clicks = 0;
    void Click() {
        ++clicks;
        // The first click reads "Clicked 1 time", the second "Clicked 2 times".
        if (label) label->SetText("Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times"));
        engine::LogInfo("Showcase button clicked " + std::to_string(clicks));
    }
};

// Fills the bars and turns the radial timer as game time passes.
class ShowcaseMeters : public engine::Component {
public:
    engine::Ref<ui::Image> bar, radial;
    float t = 0;

protected:
    void Update(float dt) override {
        t += dt;
        // Keeps the fraction of t / 4, a sawtooth that restarts every 4 seconds. At t = 5 this is
        // 1.25 - 1 = 0.25, so the bar is a quarter full and the radial timer, which runs the other
        // way, stands at 0.75.
        const float phase = t / 4 - static_cast<int>(t / 4);
        if (bar) bar->SetFillAmount(phase);
        if (radial) radial->SetFillAmount(1 - phase);
    }
};

// Keeps the showcase's looping tweens, killed with the scene.
class ShowcaseMotion : public engine::Component {
public:
    // Both have to be set before Start runs, because it reads them once. An empty reference just
    // leaves its tween out.
    engine::Ref<Element> pulse, spinner;

protected:
    void Start() override {
        using namespace engine;
        if (pulse) {
            Sequence s = NewSequence();
            // Grows for 0.6 seconds and shrinks for 0.6. The second step ends at scale 1, the
            // button's resting size, so the next round begins without a jump.
            s.Append(DoScale(*pulse, 1.08f, 0.6f).SetEase(Ease::OutBack));
            s.Append(DoScale(*pulse, 1.f, 0.6f).SetEase(Ease::InOutSine));
            // The target is the element this component sits on, the sheet, and not the button
            // being scaled.
            s.SetDelay(0.5f).SetLoops(-1).SetTarget(element());
            // The handle is kept because the sequence loops without end and OnDisable needs
            // something to stop it by.
            sequence_ = s;
        }
        // Relative, so each round adds a full turn to the angle it finds. Linear easing keeps the
        // speed the same across the seam between two rounds; an eased turn would slow down and
        // speed up every 3 seconds.
        if (spinner) spin_ = DoLocalRotate(*spinner, -360, 3).SetEase(Ease::Linear).SetRelative().SetLoops(-1);
    }
    // Kills both handles whether or not Start filled them, so Kill has to accept a handle that was
    // never given a tween.
    void OnDisable() override {
        sequence_.Kill();
        spin_.Kill();
    }

private:
    engine::TweenHandle sequence_, spin_;
};

// Builds the part of the showcase that lives in world space: the camera, three pictures and the
// particles. None of it hangs under the canvas, so positions here are world units and not
// interface units.
void BuildScene2D(engine::Scene& scene) {
    // The top of the screen is a camera viewport showing pictures on a sky.
    Element& cameraElement = scene.CreateRoot("Camera");
    // Set back along z from the pictures, which all lie at z = 0.
    cameraElement.transform().localPosition = {0, 0, -10};
    auto& camera = cameraElement.AddComponent<engine::Camera>();
    camera.orthographicSize = 2.6f;
    // Given as x, y, width and height in fractions of the screen, so the view runs from 0.6 up to
    // 1. The sheet's top anchor in BuildInterface is 0.62; move one and the other has to follow,
    // or a gap opens between them.
    camera.rect = {0, 0.6f, 1, 0.4f};  // the sheet overlaps its lower edge
    camera.backgroundColor = Color::Rgb(150, 206, 240);

    Element& world = scene.CreateRoot("World");
    struct Thing {
        const char* name;
        const char* picture;
        float x, y, scale;
    };
    // One row per picture: name, sprite path, x, y and scale. Another picture needs only another
    // row here.
    for (const Thing& t : {Thing{"Apple", "Objects/apple", -2.6f, -0.6f, 1.f}, Thing{"Cow", "Objects/cow", 0, -0.5f, 1.4f},
                           Thing{"Rocket", "Objects/rocket", 2.6f, 0.4f, 1.f}}) {
        Element& e = world.AddChild(t.name);
        e.transform().localPosition = {t.x, t.y, 0};
        e.transform().localScale = {t.scale, t.scale, 1};
        // The picture is set before the collider is added, so it is already on the element by
        // then.
        e.AddComponent<engine::SpriteRenderer>().SetSprite(t.picture);
        e.AddComponent<engine::PolygonCollider2D>();
    }
    Element& burst = world.AddChild("Burst");
    burst.transform().localPosition = {0, 1.2f, 0};
    auto& particles = burst.AddComponent<engine::ParticleBurst>();
    particles.count = 40;
    particles.loop = true;
    // Matches the upper lifetime below, 1.5; keep the two in step when changing the rhythm of the
    // loop.
    particles.duration = 1.5f;
    particles.startColorA = kAccent;
    particles.startColorB = Color::Rgb(255, 230, 90);
    particles.lifetime = {1.2f, 1.5f};
    particles.speed = {2.f, 3.5f};
    particles.size = {0.08f, 0.16f};
    particles.spread = 120;
    particles.gravity = {0, -3};
}

// Builds the canvas and its sheet from top to bottom. The components that animate or count are
// added to the sheet first, and their references are filled in as the widgets they drive come into
// being, all before this function returns.
void BuildInterface(engine::Runtime& rt, engine::Scene& scene) {
    Element& canvasRoot = scene.CreateRoot("ShowcaseCanvas");
    canvasRoot.rect().Stretch();
    canvasRoot.AddComponent<ui::Canvas>();
    // Both sprites are made once and shared by the boxes below.
    const auto panel = ui::SlicedSprite(rt, "UI/panel", 32);
    const auto pill = ui::SlicedSprite(rt, "UI/pill", 47);

    // The lower part of the screen: a paper sheet with every widget.
    auto sheet = PanelBox(canvasRoot, "Sheet", panel, kSheet).Stretch(24, 24, 24, 12).Anchors({0, 0}, {1, 0.62f});
    auto& motion = sheet.element().AddComponent<ShowcaseMotion>();
    auto& meters = sheet.element().AddComponent<ShowcaseMeters>();

    // With anchors on both sides the width is a difference from the parent's: -60 makes the title
    // 60 units narrower than the sheet, 30 on each side.
    ui::Build(sheet, "Title").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-60, 90).Pos(0, -20)
        .Text("<b>Showcase</b> · <color=#FF9933>Ñandú, Größe, Été</color>", 54, kInk);

    // The button, pulsing on a loop, and its click counter.
    auto& counter = sheet.element().AddComponent<ShowcaseCounter>();
    // The callback's capture refers to the component itself, since counter is already a reference,
    // and not to a local of this function. Counter and button both live under the sheet, so the
    // component is there as long as the button can be tapped.
    auto button = PanelBox(sheet, "ShowcaseButton", pill, kGreen).Anchor({0.5f, 1}).Size(520, 120).Pos(0, -180)
                      .Button([&counter] { counter.Click(); });
    counter.label = engine::Ref<ui::Text>(&Label(button, "Label", "Tap me", 48, Color::White()).Get<ui::Text>());
    motion.pulse = engine::Ref<Element>(&button.element());

    // A toggle with its check mark.
    auto& toggleLabel = ui::Build(sheet, "ToggleLabel").Anchor({0, 1}).Pivot({0, 0.5f}).Size(360, 90).Pos(160, -310)
                            .Text("Music on", 40, kInk, ui::TextAnchor::MiddleLeft)
                            .Get<ui::Text>();
    auto toggleBox = PanelBox(sheet, "Toggle", panel, Color::White()).Anchor({0, 1}).Pivot({0, 0.5f}).Size(90, 90)
                         .Pos(50, -310).Toggle(true, [&toggleLabel](bool on) {
                             toggleLabel.SetText(on ? "Music on" : "Music off");
                         });
    auto& toggle = toggleBox.Get<ui::Toggle>();
    // The check is a child of the toggle's box, so it can be made and connected only after the box
    // exists.
    toggle.graphic = engine::Ref<ui::Graphic>(
        &PanelBox(toggleBox, "Check", panel, kAccent).Stretch(18, 18, 18, 18).Get<ui::Graphic>());

    // A dropdown of the six languages.
    auto drop = PanelBox(sheet, "Dropdown", panel, Color::White()).Anchor({1, 1}).Pivot({1, 0.5f}).Size(420, 90)
                    .Pos(-50, -310);
    auto& dropdown = drop.Add<ui::Dropdown>().Get<ui::Dropdown>();
    // The caption starts empty and nothing in this function writes to it; its text is left to the
    // dropdown.
    dropdown.captionText = engine::Ref<ui::Text>(&Label(drop, "Caption", "", 38, kInk).Get<ui::Text>());
    dropdown.AddOptions({"English", "Español", "Français", "Deutsch", "Italiano", "Português"});

    // An input field for a number of coins.
    auto field = PanelBox(sheet, "Coins", panel, Color::White()).Anchor({0.5f, 1}).Size(940, 90).Pos(0, -430);
    auto& input = field.Add<ui::InputField>().Get<ui::InputField>();
    // Has the same insets and alignment as the placeholder below, so typed digits begin exactly
    // where the hint began.
    input.textComponent = engine::Ref<ui::Text>(
        &ui::Build(field, "Text").Stretch(24, 0, 24, 0).Text("", 38, kInk, ui::TextAnchor::MiddleLeft).Get<ui::Text>());
    input.placeholder = engine::Ref<ui::Text>(&ui::Build(field, "Placeholder").Stretch(24, 0, 24, 0)
                                                   .Text("Type a number of coins…", 38, Color::Rgb(160, 150, 170),
                                                         ui::TextAnchor::MiddleLeft)
                                                   .Get<ui::Text>());
    input.contentType = ui::InputField::ContentType::IntegerNumber;
    // Six characters make 999999 the largest amount that can be typed.
    input.characterLimit = 6;

    // Fills: a horizontal bar and a radial timer, driven by game time.
    auto barBack = PanelBox(sheet, "BarBack", pill, Color::Rgb(225, 215, 235)).Anchor({0, 1}).Pivot({0, 0.5f})
                       .Size(700, 56).Pos(50, -540);
    // The inset of 6 on each side leaves a rim of the bar's background visible. No fill method is
    // chosen for the bar, unlike the timer, so it relies on the image's default being the
    // horizontal one.
    auto bar = ui::Build(barBack, "Bar").Stretch(6, 6, 6, 6).Image("", kAccent);
    bar.Get<ui::Image>().type = ui::Image::Type::Filled;
    meters.bar = engine::Ref<ui::Image>(&bar.Get<ui::Image>());
    auto radial = ui::Build(sheet, "Timer").Anchor({1, 1}).Pivot({1, 0.5f}).Size(110, 110).Pos(-60, -540)
                      .Image("Icons/coin");
    radial.Get<ui::Image>().type = ui::Image::Type::Filled;
    radial.Get<ui::Image>().fillMethod = ui::Image::FillMethod::Radial360;
    meters.radial = engine::Ref<ui::Image>(&radial.Get<ui::Image>());

    // A clipped scroll view holding a vertical layout of rows, with a spinning heart.
    // It takes whatever height the screen shape leaves below the widgets above.
    auto view = PanelBox(sheet, "ScrollView", panel, Color::Rgb(240, 232, 250)).Stretch(50, 40, 50, 660);
    auto& scroll = view.Add<ui::ScrollRect>().Get<ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.SetViewport(view.element());
    // The height is worked out by hand for 12 rows: 12 × 88 for the rows, 11 × 8 for the gaps and
    // 14 + 14 of padding give 1172, the same as 12 × 96 + 20. Change it together with the row
    // count, the row height, the spacing or the padding.
    auto content = ui::Build(view, "Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 12 * 96 + 20);
    auto& layout = content.Add<ui::VerticalLayoutGroup>().Get<ui::VerticalLayoutGroup>();
    layout.spacing = 8;
    layout.padding = {20, 20, 14, 14};
    // The rows are created with a width of 0 and get their real width from the layout through this
    // and the next setting.
    layout.childControlWidth = true;
    layout.childForceExpandWidth = true;
    layout.childAlignment = ui::TextAnchor::UpperCenter;
    const char* icons[] = {"Icons/coin", "Icons/heart", "Icons/gift", "Icons/star_unlocked", "Icons/video",
                           "Icons/item_hint"};
    for (int i = 0; i < 12; ++i) {
        auto row = PanelBox(content, "Row" + std::to_string(i + 1), panel, Color::White()).Size(0, 88);
        // The six icons repeat, so row 7 shows the same one as row 1. The icon ends at 16 + 64 =
        // 80, and the text's left inset of 100 leaves 20 between them.
        ui::Build(row, "Icon").Anchor({0, 0.5f}).Pivot({0, 0.5f}).Size(64, 64).Pos(16, 0).Image(icons[i % 6]);
        ui::Build(row, "Text").Stretch(100, 0, 20, 0)
            .Text("Row " + std::to_string(i + 1) + " — scroll to see more", 34, kInk, ui::TextAnchor::MiddleLeft);
    }
    // Called once all rows are in place, so that the layout covers every one of them.
    layout.Rebuild();
    // A child of the sheet and not of the scroll view, so it stays where it is while the rows
    // scroll. It sits level with the button, both at -180.
    auto heart = ui::Build(sheet, "Spinner").Anchor({0, 1}).Size(90, 90).Pos(90, -180).Image("Icons/heart");
    motion.spinner = engine::Ref<Element>(&heart.element());

    // A long caption shrunk into its box.
    auto& caption = ui::Build(sheet, "AutoSize").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-100, 56).Pos(0, -590)
                        .Text("Auto-size shrinks this long caption until it fits inside its one-line box, however "
                              "long it grows",
                              40, kInk)
                        .Get<ui::Text>();
    // Without wrapping the text has to stay on one line, which leaves the font size as the only
    // thing that can give. It starts from 40 and goes no lower than 16.
    caption.SetWordWrap(false);
    caption.SetAutoSize(true, 16, 40);
}

}  // namespace

// Only registers a builder; nothing is created until the scene is opened. The builder holds the
// runtime by reference, so the runtime has to outlive it.
void RegisterShowcase(engine::Runtime& runtime) {
    runtime.RegisterScene("Showcase", [&runtime](engine::Scene& scene) {
        // The render system is optional: without one the colour is skipped and the scene is still
        // built.
        if (auto* render = runtime.TryGet<engine::RenderSystem>()) render->clearColor = kInk;
        BuildScene2D(scene);
        BuildInterface(runtime, scene);
    });
}

}  // namespace scenes
