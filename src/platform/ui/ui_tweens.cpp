/*
 * Builds tweens that read a component's current value through one lambda and write the new value
 * through another. The lambdas capture the component by plain reference, so a Ref to the same
 * component goes along as the tween's owner; they are valid only while that component lives.
 */
#include "platform/ui/ui_tweens.h"

namespace engine::ui {

Tween DoColor(Graphic& g, Color to, float duration) {
    return To(Ref<Object>(&g), [&g] { return g.color; }, [&g](Color c) { g.color = c; }, to, duration);
}

Tween DoFade(Graphic& g, float alpha, float duration) {
    return To(Ref<Object>(&g), [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, alpha, duration);
}

Tween DoFade(CanvasGroup& group, float alpha, float duration) {
    return To(Ref<Object>(&group), [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha, duration);
}

Tween DoFillAmount(Image& image, float amount, float duration) {
    return To(Ref<Object>(&image), [&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); },
              amount, duration);
}

Tween DoSize(Element& element, Vec2 to, float duration) {
    return To(Ref<Object>(&element), [&element] { return element.rect().sizeDelta; },
              [&element](Vec2 s) { element.rect().sizeDelta = s; }, to, duration);
}

}  // namespace engine::ui
