#pragma once
// Tweens of interface components. Each is bound to its component: it dies with it.

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace engine::ui {

// The graphic's colour, or only its alpha.
Tween DoColor(Graphic& graphic, Color to, float duration);
Tween DoFade(Graphic& graphic, float alpha, float duration);
// A whole subtree's alpha.
Tween DoFade(CanvasGroup& group, float alpha, float duration);
Tween DoFillAmount(Image& image, float amount, float duration);
// The rectangle's size (its size delta).
Tween DoSize(Element& element, Vec2 to, float duration);

}  // namespace engine::ui
