// The level file tool's scene: a number of levels, a button, and a line that says what it does.
// `./play --scene LevelsParserScene`, or without a window `./play --tool levels N`.
#include <memory>
#include <string>

#include "platform/render/render_system.h"
#include "platform/ui/build.h"
#include "scenes/palette.h"
#include "platform/ui/input_field.h"
#include "puzzle/level_tool/levels_parser_scene_manager.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
namespace ui = engine::ui;


// Builds the tool's single canvas from the top down. The instructions, the number field and the
// button are made first and the LevelsParserSceneManager last, because the manager is handed
// references to all three. The button gets no press handler here.
void BuildLevelsParserScene(engine::Runtime& rt, engine::Scene& scene) {
    // A runtime without a render system is accepted: the scene is still built and only the
    // background colour is left alone.
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kPaper;
    Element& canvas = scene.CreateRoot("LevelsParserCanvas");
    canvas.rect().Stretch();
    canvas.AddComponent<ui::Canvas>();
    ui::Build(canvas, "Background").Stretch().Image("", kPaper);

    auto text = ui::Build(canvas, "TextPanel").Anchor({0.5f, 1}).Size(960, 300).Pos(0, -300)
                    .Text("Writes Vantor/Levels/level_1.json to level_N.json from the level_N.csv scene tables.\n"
                          "How many levels?",
                          40, kInk);

    // The text, the field and the button are placed 300, 560 and 760 units below the canvas's top
    // edge, so a taller screen adds room under them instead of spreading them out.
    auto field = ui::Build(canvas, "LevelsAmountField").Anchor({0.5f, 1}).Size(600, 110).Pos(0, -560)
                     .Image("", Color::White());
    auto& input = field.Add<ui::InputField>().Get<ui::InputField>();
    input.contentType = ui::InputField::ContentType::IntegerNumber;
    // Five characters at most, so 99999 is the largest amount that can be typed.
    input.characterLimit = 5;
    input.textComponent = engine::Ref<ui::Text>(
        &ui::Build(field, "Text").Stretch(30, 0, 30, 0).Text("", 48, kInk, ui::TextAnchor::MiddleLeft).Get<ui::Text>());
    // The grey 40 is a hint, not a value: it lives in its own Text, apart from the typed one. Both
    // have the same 30-unit side margins, so the hint and the digits start at the same place.
    input.placeholder = engine::Ref<ui::Text>(&ui::Build(field, "Placeholder").Stretch(30, 0, 30, 0)
                                                   .Text("40", 48, Color::Rgb(170, 170, 170), ui::TextAnchor::MiddleLeft)
                                                   .Get<ui::Text>());

    auto button = ui::Build(canvas, "ActionButton").Anchor({0.5f, 1}).Size(600, 140).Pos(0, -760)
                      .Image("", kGreen).Button();
    button.Child("Label").Stretch().Text("WRITE LEVEL FILES", 48, Color::White());

    auto& manager = canvas.AddComponent<LevelsParserSceneManager>();
    manager.levelsAmountField = engine::Ref<ui::InputField>(&input);
    manager.textPanel = engine::Ref<ui::Text>(&text.Get<ui::Text>());
    manager.actionButton = engine::Ref<ui::Button>(&button.Get<ui::Button>());
}

}  // namespace

void RegisterLevelTool(engine::Runtime& runtime) {
    // The lambda keeps a reference to the runtime and runs when the scene is built, so the runtime
    // must outlive the registration.
    runtime.RegisterScene("LevelsParserScene", [&runtime](engine::Scene& s) { BuildLevelsParserScene(runtime, s); });
}

}  // namespace scenes
