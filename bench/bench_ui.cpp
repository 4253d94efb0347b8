#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/runtime.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/build.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;  // not the pixel buffer of the same name

// A shop-like screen of 200 interface elements: 50 cards in a scrolling column, each a sliced
// panel with an icon, a title and a price, drawn with real font measures into the null renderer.
struct Scene {
    Runtime rt{RuntimeOptions{.seed = 1, .echoLog = false}};
    NullRenderer renderer{1080, 1920};
    CanvasSystem* ui = nullptr;

    Scene() {
        rt.AddSubsystem<RenderSystem>(&renderer, std::filesystem::path(VANTOR_SOURCE_DIR) / "assets/Resources");
        ui = &CanvasSystem::Of(rt);
        std::vector<uint32_t> pixels(64 * 64, PackRgba(255, 255, 255));
        auto panel = std::make_shared<Sprite>(*MakeSprite(renderer.CreateTexture(64, 64, pixels)));
        panel->border[0] = panel->border[1] = panel->border[2] = panel->border[3] = 16;
        auto icon = MakeSprite(renderer.CreateTexture(32, 32, std::vector<uint32_t>(32 * 32, PackRgba(200, 0, 0))));

        Element& root = BuildCanvas(rt, "Shop");
        Element& view = Build(root, "Scroll").Stretch(0, 200, 0, 200).element();
        auto& scroll = view.AddComponent<ScrollRect>();
        scroll.horizontal = false;
        scroll.SetViewport(view);
        Element& content = Build(view, "Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).element();
        auto& column = content.AddComponent<VerticalLayoutGroup>();
        column.spacing = 10;
        column.childControlWidth = column.childForceExpandWidth = true;
        column.childControlHeight = true;
        content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll.SetContent(content);
        for (int i = 0; i < 50; ++i) {
            auto card = Build(content, "Card").Image(SpritePtr(panel));
            card.Get<Image>().type = Image::Type::Sliced;
            card.With<LayoutElement>([](LayoutElement& e) { e.preferredHeight = 140; });
            Build(card, "Icon").Anchor({0, 0.5f}).Pos(80, 0).Size(96, 96).Image(icon);
            Build(card, "Title").Stretch(160, 60, 200, 10).Text("Pack of coins #" + std::to_string(i), 40, Color::Black(),
                                                               TextAnchor::MiddleLeft);
            Build(card, "Price").Anchor({1, 0.5f}).Pos(-100, 0).Size(180, 80).Text(std::to_string(0.99 + i).substr(0, 5) + " €", 36);
        }
        rt.Step(1.f / 60);  // first frame: layouts measured, run textures made
    }
};

// The whole frame: runtime step, 2-D pass (empty), the interface's overlay pass, present.
void BM_InterfaceFrame200Elements(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.rt.Step(1.f / 60);
    state.counters["drawCalls/frame"] =
        benchmark::Counter(double(scene.renderer.counters().drawCalls) / double(scene.renderer.counters().frames));
}
BENCHMARK(BM_InterfaceFrame200Elements)->Unit(benchmark::kMicrosecond);

// The engine's own share: layout and hit-test structures, then the draw list.
void BM_InterfaceLayoutAndDrawList200Elements(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.ui->Refresh();
        scene.ui->BuildDrawList();
        benchmark::DoNotOptimize(scene.ui->drawList().vertices().data());
    }
    state.counters["batches"] = double(scene.ui->drawList().batches().size());
}
BENCHMARK(BM_InterfaceLayoutAndDrawList200Elements)->Unit(benchmark::kMicrosecond);

// One pointer hit test over the laid-out scene.
void BM_InterfaceRaycast200Elements(benchmark::State& state) {
    Scene scene;
    scene.ui->Refresh();
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui->Raycast({540, 960}));
}
BENCHMARK(BM_InterfaceRaycast200Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
