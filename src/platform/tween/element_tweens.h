#pragma once
// Tweens of an element's transform and rectangle. Each is bound to the element: it dies with it.

#include "platform/core/element.h"
#include "platform/tween/tween.h"

namespace engine {

// World position.
Tween DoMove(Element& element, Vec3 to, float duration);
Tween DoMoveX(Element& element, float x, float duration);
Tween DoMoveY(Element& element, float y, float duration);

Tween DoLocalMove(Element& element, Vec3 to, float duration);
Tween DoLocalMoveX(Element& element, float x, float duration);
Tween DoLocalMoveY(Element& element, float y, float duration);

// The rectangle's anchored position (an interface element's place in its parent).
Tween DoAnchorPos(Element& element, Vec2 to, float duration);
Tween DoAnchorPosX(Element& element, float x, float duration);
Tween DoAnchorPosY(Element& element, float y, float duration);

Tween DoScale(Element& element, Vec3 to, float duration);
Tween DoScale(Element& element, float uniform, float duration);

// Degrees about z, counter-clockwise, taken literally: -360 turns once, it does not stay put.
Tween DoRotate(Element& element, float degrees, float duration);  // in the world
Tween DoLocalRotate(Element& element, float degrees, float duration);

// Shakes of the local position, the anchored position, the rotation and the scale.
Tween DoShakePosition(Element& element, float duration, Vec3 strength, ShakeOptions options = {});
Tween DoShakeAnchorPos(Element& element, float duration, Vec2 strength, ShakeOptions options = {});
Tween DoShakeRotation(Element& element, float duration, float degrees, ShakeOptions options = {});
Tween DoShakeScale(Element& element, float duration, Vec3 strength, ShakeOptions options = {});

}  // namespace engine
