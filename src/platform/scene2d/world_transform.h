#pragma once

#include "platform/core/element.h"
#include "platform/render/affine2.h"

namespace engine {

inline Affine2 LocalMatrix(const Transform& t) {
    return Affine2::Trs(t.localPosition.xy(), t.localRotation, {t.localScale.x, t.localScale.y});
}

// From an element's local x, y to the world's, by the same rule as Element::WorldPosition.
inline Affine2 WorldMatrix(const Element& element) {
    Affine2 m = LocalMatrix(element.transform());
    for (const Element* p = element.parent(); p; p = p->parent()) m = LocalMatrix(p->transform()) * m;
    return m;
}

// True for an element of an interface canvas: it, or one of its parents, has a rectangle.
inline bool IsUnderInterface(const Element& element) {
    for (const Element* e = &element; e; e = e->parent())
        if (e->HasRect()) return true;
    return false;
}

}  // namespace engine
