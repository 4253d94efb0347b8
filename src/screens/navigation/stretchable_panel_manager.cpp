/*
 * Fits panels and a background to the screen's shape. StretchablePanelManager turns the gap
 * between the screen's and the design's height-to-width ratios into one length in design units and
 * hands it to its panels, which each apply their own share of it to a single axis.
 * EditorScreenRatioResizer works apart from them: it sets a background's scale again on every
 * update, so the scale follows a screen whose size changes.
 */
#include "screens/navigation/stretchable_panel_manager.h"

#include "platform/ui/canvas.h"

namespace Vantor::Navigation {

namespace ui = engine::ui;

void StretchablePanel::Resize(float addedSize) {
    // Starts from the initial size and not the current one, so repeated calls do not add up.
    engine::Vec2 size{initialWidth, initialHeight};
    if (stretchType == StretchType::Vertical)
        size.y += stretchPercent * addedSize;
    else
        size.x += stretchPercent * addedSize;
    element().rect().SetSize(size);
}

float StretchablePanelManager::AddedSize(int screenWidth, int screenHeight, int designWidth,
                                         int designHeight) {
    if (screenWidth <= 0 || designWidth <= 0) return 0;
    // A 1080x2400 screen against a 1080x1920 design gives (2.222 - 1.778) x 1080 = 480. A squatter
    // 1536x2048 screen gives -480, which makes the panels smaller than their initial size.
    return (static_cast<float>(screenHeight) / static_cast<float>(screenWidth) -
            static_cast<float>(designHeight) / static_cast<float>(designWidth)) *
           static_cast<float>(designWidth);
}

void StretchablePanelManager::RefreshStretchablePanels() {
    const auto& screen = ui::CanvasSystem::Of(runtime()).screen();
    const float added = AddedSize(screen.width, screen.height, initialWidth, initialHeight);
    for (auto& panel : stretchablePanels)
        if (panel) panel->Resize(added);
}

float EditorScreenRatioResizer::ScaleFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return 1;
    return static_cast<float>(screenHeight) / static_cast<float>(screenWidth) <= 1.6f ? 0.74f : 1.f;
}

void EditorScreenRatioResizer::Apply() {
    if (!background) return;
    const auto& screen = ui::CanvasSystem::Of(runtime()).screen();
    const float scale = ScaleFor(screen.width, screen.height);
    background->transform().localScale = {scale, scale, 1};
}

}  // namespace Vantor::Navigation
