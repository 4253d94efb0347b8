/*
 * Calls InitPos on the level screen manager when the home screen is enabled again, and loops a
 * glow and scale pulse on a level button.
 */
#include "screens/level_map/home_screen_manager.h"

#include "platform/tween/element_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace Vantor::LevelMap {

namespace ui = engine::ui;

void HomeScreenManager::OnEnable() {
    // The counter rises before the null check, so the first enable only counts and the second is
    // the first to call InitPos.
    if (counter++ > 0 && levelScreenManager) levelScreenManager->InitPos();
}

void LevelButtonAnimation::Start() {
    engine::Element& e = element();
    seq = engine::NewSequence();
    seq.AppendInterval(3);
    // The glow is optional. With it a round lasts 3 + 0.25 + 0.5 + 0.5 + 0.25 = 4.5 seconds,
    // without it 4.
    ui::Image* glow = e.child(0) ? e.child(0)->GetComponent<ui::Image>() : nullptr;
    if (glow) seq.Append(ui::DoFade(*glow, 1, 0.25f));
    seq.Append(engine::DoScale(e, engine::Vec3{1.05f, 1.05f, 1}, 0.5f).SetEase(engine::Ease::InOutSine));
    seq.Append(engine::DoScale(e, engine::Vec3{1, 1, 1}, 0.5f).SetEase(engine::Ease::InOutSine));
    if (glow) seq.Append(ui::DoFade(*glow, 0, 0.25f));
    seq.SetLoops(-1).SetTarget(e);
}

}  // namespace Vantor::LevelMap
