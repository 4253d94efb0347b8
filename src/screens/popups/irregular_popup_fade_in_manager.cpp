/*
 * Animates a popup over a decorated sky, from a hidden pose through endless loops to a timed
 * closing. Awake sets the resting positions and hides everything, Start fades the sky and
 * decorations in, grows the panel and starts the loops, and Float takes over the panel once it has
 * grown. Opening fades go to opening_, while the panel's growth and the loops go to sequences,
 * which KillSequences stops on closing and on destruction. PlayClosing then runs one sequence that
 * ends in Finish.
 */
#include "screens/popups/irregular_popup_fade_in_manager.h"

#include "platform/tween/element_tweens.h"
#include "platform/ui/ui_tweens.h"

namespace {

// The cycles of the decorations start with this pause.
constexpr float kLoopPause = 0.5f;
constexpr float kFloatHeight = 50;
constexpr float kFloatTime = 2;
constexpr float kDecorationFadeTime = 0.25f;

float HeightOf(const engine::Element& e) {
    // The laid-out height is preferred; without a canvas or a placement the size set on the
    // element stands in, and an element with no rect counts as 0.
    if (auto* canvas = engine::ui::CanvasSystem::Find(e))
        if (auto placement = canvas->PlacementOf(e)) return placement->rect.height;
    return e.rectOrNull() ? e.rectOrNull()->sizeDelta.y : 0;
}

}  // namespace

std::array<engine::ui::Image*, 8> IrregularPopupFadeInManager::Decorations() const {
    return {planet1.get(), planet2.get(), star1.get(), star2.get(),
            star3.get(),   star4.get(),   star5.get(), star6.get()};
}

void IrregularPopupFadeInManager::Awake() {
    // The same offset goes to the panel and to this element, so the two add up for a panel below
    // it. A panel 1000 high gives about 150 each.
    const engine::Vec2 place{0, popup ? HeightOf(*popup) / 6.666f : 0};
    if (popup) popup->rect().anchoredPosition = place;
    element().rect().anchoredPosition = place;
    if (blackBackground) blackBackground->element().transform().localScale = {1, 1, 1};
    newScale = ScreenShapeScale(runtime());
    sequences.clear();

    // The panel rests at newScale but the opening starts it from nothing, with the sky and its
    // decorations clear. That pose is taken now: the frame the popup is created in is drawn
    // before its first.
    const engine::Color clear = engine::Color::White().WithAlpha(0);
    if (blackBackground) blackBackground->color = clear;
    for (auto* image : Decorations())
        if (image) image->color = clear;
    if (popup) popup->transform().localScale = {0, 0, 0};
}

void IrregularPopupFadeInManager::Start() {
    if (closing()) return;
    const auto decorations = Decorations();
    if (blackBackground)
        opening_.push_back(engine::ui::DoFade(*blackBackground, 1, black_background_fade_time));

    if (popup) {
        // Read before any bobbing starts, so Float always returns to the height Awake set.
        const float rest = popup->rect().anchoredPosition.y;
        engine::Sequence grow = engine::NewSequence();
        // The panel waits 0.25 s for the sky, grows for 0.25 s and starts to bob at 0.5 s. The
        // callback holds a bare this, so the sequence must be in sequences for OnDestroy to stop
        // it.
        grow.AppendInterval(black_background_fade_time)
            .Append(engine::DoScale(*popup, newScale, popup_scale_time))
            .AppendCallback([this, rest] { Float(rest); });
        grow.SetTarget(*this);
        sequences.push_back(grow);
    }

    // These run from 0.25 s to 0.5 s, while the panel grows.
    for (auto* image : decorations)
        if (image)
            opening_.push_back(
                engine::ui::DoFade(*image, 1, kDecorationFadeTime).SetDelay(kDecorationFadeTime));

    std::array<float, 8> turn{};  // seconds per full turn, one per decoration
    for (float& t : turn) t = runtime().random().Range(30.f, 60.f);

    for (size_t i = 0; i < decorations.size(); ++i) {
        engine::ui::Image* image = decorations[i];
        if (!image) continue;
        engine::Element& e = image->element();
        // A turn is four quarter legs: a draw of 40 s gives legs of 10 s.
        const float leg = turn[i] / 4;
        engine::Sequence spin = engine::NewSequence();
        // Each loop ends at -360, so the angle goes back to 0 first; otherwise the next loop's
        // first leg would head from -360 to -90, against the spin.
        spin.AppendCallback([target = engine::Ref<engine::Element>(e)] {
            if (target) target->transform().localRotation = 0;
        });
        for (float degrees : {-90.f, -180.f, -270.f, -360.f})
            spin.Append(engine::DoLocalRotate(e, degrees, leg));
        spin.SetDelay(kLoopPause).SetLoops(-1).SetTarget(e);
        sequences.push_back(spin);
    }

    for (size_t i = 0; i < 2; ++i) {
        engine::ui::Image* planet = decorations[i];
        if (!planet) continue;
        engine::Element& e = planet->element();
        // The planets reuse their spin's leg, so one drift there and back lasts exactly one turn.
        // The path ends at 0,0, where the next loop begins.
        const float leg = turn[i] / 4;
        engine::Sequence drift = engine::NewSequence();
        for (engine::Vec2 to :
             {engine::Vec2{-100, -100}, engine::Vec2{0, 0}, engine::Vec2{100, 100}, engine::Vec2{0, 0}})
            drift.Append(engine::DoAnchorPos(e, to, leg));
        drift.SetDelay(kLoopPause).SetLoops(-1).SetTarget(e);
        sequences.push_back(drift);
    }

    // The first two entries are planets, which do not twinkle.
    for (size_t i = 2; i < decorations.size(); ++i) {
        // Drawn for every star, present or not, so each star keeps its own draws.
        const auto dim = static_cast<float>(runtime().random().Range(2, 5));
        const auto brighten = static_cast<float>(runtime().random().Range(2, 5));
        engine::ui::Image* star = decorations[i];
        if (!star) continue;
        engine::Sequence twinkle = engine::NewSequence();
        twinkle.Append(engine::ui::DoFade(*star, 0.25f, dim)).Append(engine::ui::DoFade(*star, 1, brighten));
        // The 0.5 s pause lets the star's fade-in (0.25 s delay plus 0.25 s fade) end before the
        // twinkle starts to drive the same alpha.
        twinkle.SetDelay(kLoopPause).SetLoops(-1).SetTarget(star->element());
        sequences.push_back(twinkle);
    }
}

void IrregularPopupFadeInManager::Float(float restHeight) {
    if (closing() || !popup) return;
    engine::Sequence bob = engine::NewSequence();
    // Up 50 in 2 s and back in 2 s; ending at the resting height lets the loop repeat without a
    // jump.
    bob.Append(engine::DoAnchorPosY(*popup, restHeight + kFloatHeight, kFloatTime))
        .Append(engine::DoAnchorPosY(*popup, restHeight, kFloatTime));
    bob.SetLoops(-1).SetTarget(*popup);
    sequences.push_back(bob);
}

void IrregularPopupFadeInManager::KillSequences() {
    for (auto& sequence : sequences) sequence.Kill();
    sequences.clear();
}

void IrregularPopupFadeInManager::PlayClosing(std::function<void()> action) {
    // The loops must stop first, or they would keep driving the position and alpha that the
    // closing animates.
    KillSequences();
    constexpr float kStep = popup_scale_time;
    // The steps run at fixed times: panel and decorations go from 0 to 0.25 s, the last star grows
    // until 0.5 s and shrinks until 0.75 s, the sky fades until 1 s, then Finish runs. A missing
    // piece leaves a gap and does not shift the rest. The local name hides the closing() method
    // here.
    engine::Sequence closing = engine::NewSequence();
    if (popup) closing.Insert(0, engine::DoScale(*popup, 0, popup_scale_time));
    for (auto* image : Decorations())
        if (image) closing.Insert(0, engine::ui::DoFade(*image, 0, kDecorationFadeTime));
    if (finalStar) {
        closing.Insert(kStep, engine::DoScale(finalStar->element(), 1, kStep));
        closing.Insert(2 * kStep, engine::DoScale(finalStar->element(), 0, kStep));
    }
    if (blackBackground)
        closing.Insert(3 * kStep, engine::ui::DoFade(*blackBackground, 0, black_background_fade_time));
    closing.InsertCallback(3 * kStep + black_background_fade_time,
                           [this, action = std::move(action)] { Finish(action); });
    closing.SetTarget(*this);
}
