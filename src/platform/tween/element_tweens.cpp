/*
 * Builds tweens for the position, scale and rotation of a UI element. Each function picks a
 * property and gives To or Shake a getter and a setter for it; those two make the Tween that is
 * returned. The pairs work on the live element, not on a snapshot taken here. Functions that share
 * a property write the same field, so when two of their tweens run on one element, the later write
 * wins.
 */
#include "platform/tween/element_tweens.h"

namespace engine {

namespace {

// Adds up the local rotations of all ancestors, leaving out the element's own: a parent at 30
// under a grandparent at 15 gives 45, and an element without a parent gives 0.
float ParentRotation(const Element& element) {
    float degrees = 0;
    for (const Element* p = element.parent(); p; p = p->parent()) degrees += p->transform().localRotation;
    return degrees;
}

}  // namespace

// The lambdas hold a plain pointer: the tween checks that the element is alive before each call.

Tween DoMove(Element& element, Vec3 to, float duration) {
    Element* e = &element;
    return To(e, [e] { return e->WorldPosition(); }, [e](Vec3 p) { e->SetWorldPosition(p); }, to, duration);
}

Tween DoMoveX(Element& element, float x, float duration) {
    Element* e = &element;
    return To(
        e, [e] { return e->WorldPosition().x; },
        [e](float v) {
            // Reads the position afresh on each call and replaces x alone, so changes made to y
            // and z during the tween are kept.
            Vec3 p = e->WorldPosition();
            p.x = v;
            e->SetWorldPosition(p);
        },
        x, duration);
}

Tween DoMoveY(Element& element, float y, float duration) {
    Element* e = &element;
    return To(
        e, [e] { return e->WorldPosition().y; },
        [e](float v) {
            // As in DoMoveX, the other two axes are read back rather than remembered from the
            // start.
            Vec3 p = e->WorldPosition();
            p.y = v;
            e->SetWorldPosition(p);
        },
        y, duration);
}

Tween DoLocalMove(Element& element, Vec3 to, float duration) {
    Element* e = &element;
    // Writes the local field directly, so the target is relative to the parent, whereas DoMove
    // takes a world position.
    return To(e, [e] { return e->transform().localPosition; }, [e](Vec3 p) { e->transform().localPosition = p; }, to,
              duration);
}

Tween DoLocalMoveX(Element& element, float x, float duration) {
    Element* e = &element;
    // One component is assigned in place, so y and z need no reading back here.
    return To(e, [e] { return e->transform().localPosition.x; }, [e](float v) { e->transform().localPosition.x = v; },
              x, duration);
}

Tween DoLocalMoveY(Element& element, float y, float duration) {
    Element* e = &element;
    return To(e, [e] { return e->transform().localPosition.y; }, [e](float v) { e->transform().localPosition.y = v; },
              y, duration);
}

Tween DoAnchorPos(Element& element, Vec2 to, float duration) {
    Element* e = &element;
    // Moves the rect's anchoredPosition, a different field from the localPosition that DoLocalMove
    // drives.
    return To(e, [e] { return e->rect().anchoredPosition; }, [e](Vec2 p) { e->rect().anchoredPosition = p; }, to,
              duration);
}

Tween DoAnchorPosX(Element& element, float x, float duration) {
    Element* e = &element;
    return To(e, [e] { return e->rect().anchoredPosition.x; }, [e](float v) { e->rect().anchoredPosition.x = v; }, x,
              duration);
}

Tween DoAnchorPosY(Element& element, float y, float duration) {
    Element* e = &element;
    return To(e, [e] { return e->rect().anchoredPosition.y; }, [e](float v) { e->rect().anchoredPosition.y = v; }, y,
              duration);
}

Tween DoScale(Element& element, Vec3 to, float duration) {
    Element* e = &element;
    return To(e, [e] { return e->transform().localScale; }, [e](Vec3 s) { e->transform().localScale = s; }, to,
              duration);
}

Tween DoScale(Element& element, float uniform, float duration) {
    // Sets z as well: 0.5 becomes {0.5, 0.5, 0.5}.
    return DoScale(element, Vec3{uniform, uniform, uniform}, duration);
}

Tween DoRotate(Element& element, float degrees, float duration) {
    Element* e = &element;
    // The target is a world angle, but only the local one is stored: 90 under parents that add up
    // to 30 is written as 60. The parents are summed again on each call, so a parent that turns
    // during the tween is made up for. Angles are not wrapped at 360, so parents at 300 and an own
    // rotation of 100 read as 400.
    return To(
        e, [e] { return ParentRotation(*e) + e->transform().localRotation; },
        [e](float world) { e->transform().localRotation = world - ParentRotation(*e); }, degrees, duration);
}

// Ignores the parents: 90 under a parent at 30 ends at 120 in the world, where DoRotate would end
// at 90.
Tween DoLocalRotate(Element& element, float degrees, float duration) {
    Element* e = &element;
    return To(e, [e] { return e->transform().localRotation; }, [e](float r) { e->transform().localRotation = r; },
              degrees, duration);
}

// A shake has a strength in place of a target, and its duration comes before it, the reverse of
// the move functions. It drives localPosition, so the strength is in the parent's space.
Tween DoShakePosition(Element& element, float duration, Vec3 strength, ShakeOptions options) {
    Element* e = &element;
    return Shake(
        e, [e] { return e->transform().localPosition; }, [e](Vec3 p) { e->transform().localPosition = p; }, duration,
        strength, options);
}

Tween DoShakeAnchorPos(Element& element, float duration, Vec2 strength, ShakeOptions options) {
    Element* e = &element;
    return Shake(
        e, [e] { return e->rect().anchoredPosition; }, [e](Vec2 p) { e->rect().anchoredPosition = p; }, duration,
        strength, options);
}

// Duration and degrees are both floats, so swapping them still compiles; duration comes first
// here, but last in DoRotate.
Tween DoShakeRotation(Element& element, float duration, float degrees, ShakeOptions options) {
    Element* e = &element;
    return Shake(
        e, [e] { return e->transform().localRotation; }, [e](float r) { e->transform().localRotation = r; }, duration,
        degrees, options);
}

// Shakes the same localScale that DoScale writes, with a separate strength for each axis.
Tween DoShakeScale(Element& element, float duration, Vec3 strength, ShakeOptions options) {
    Element* e = &element;
    return Shake(
        e, [e] { return e->transform().localScale; }, [e](Vec3 s) { e->transform().localScale = s; }, duration,
        strength, options);
}

}  // namespace engine
