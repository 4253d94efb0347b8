/*
 * Lays out five elements by the screen's height to width ratio and opens the champions scene from
 * the button.
 */
#include "puzzle/champions/champions_intro_scene_manager.h"

#include "framework/scene_flow/orvello_scene_manager.h"
#include "platform/ui/canvas.h"

namespace Vantor::Puzzle {

ChampionsIntroSceneManager::Layout ChampionsIntroSceneManager::LayoutFor(float r) {
    // Bounds run from tallest to widest and the first match wins: 1920 / 1080 is about 1.78, so it
    // takes the 1.7 row. The last row covers everything below 1.55.
    if (r >= 2) return {1, -235, -1365, -1449, -1585, 139};
    if (r >= 1.7f) return {0.9f, -118, -1134, -1209, -1332, 35};
    if (r >= 1.55f) return {0.9f, -34, -1051, -1126, -1249, 0};
    return {0.7f, -63, -854, -912, -1007, 0};
}

void ChampionsIntroSceneManager::Awake() {
    const auto& screen = engine::ui::CanvasSystem::Of(runtime()).screen();
    // The casts keep the fraction; in whole numbers 1920 / 1080 would be 1.
    const Layout layout = LayoutFor(static_cast<float>(screen.height) / static_cast<float>(screen.width));
    const std::pair<engine::Element*, float> places[] = {{iconTr, layout.icon},
                                                         {titleTr, layout.title},
                                                         {separatorTr, layout.separator},
                                                         {messageTr, layout.message},
                                                         {buttonTr, layout.button}};
    for (auto [e, y] : places) {
        if (!e) continue;
        e->rect().anchoredPosition = {0, y};
        e->transform().localScale = {layout.scale, layout.scale, 1};
    }
}

void ChampionsIntroSceneManager::ButtonPressed() {
    // One load, however fast the taps come.
    if (pressed_) return;
    // Set before the load and not cleared here, since the button can still be tapped while the
    // load runs.
    pressed_ = true;
    runtime().LoadSceneAsync(OrvelloSceneManager::kChampionsScene);
}

}  // namespace Vantor::Puzzle
