/*
 * Measures elements and places the children of rows and columns, one axis at a time, with 0 for
 * width and 1 for height. MinSize, PreferredSize and FlexibleSize look at an element's overrides
 * first; the first two then ask its own group, so measuring descends through nested groups.
 * Arrange turns those sizes into positions, and a fitter writes an element's measured size into
 * its own rectangle. RebuildLayout goes from parent to child, because a child's size can depend on
 * what its parent was just given.
 */
#include "platform/ui/layout.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Null when there is no canvas system; the two helpers below accept that and report nothing found.
const CanvasSystem::Parts* PartsOf(const Element& e) {
    auto* system = CanvasSystem::Find(e);
    return system ? system->PartsOf(e) : nullptr;
}

// A disabled override counts as absent, so all its values, ignoreLayout included, lose their
// effect.
const LayoutElement* OverridesOf(const CanvasSystem::Parts* p) {
    return p && p->layoutElement && p->layoutElement->IsActiveAndEnabled() ? p->layoutElement : nullptr;
}
LayoutGroup* GroupOf(const CanvasSystem::Parts* p) {
    return p && p->layout && p->layout->IsActiveAndEnabled() ? p->layout : nullptr;
}

float Pick(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// The size an element has now inside a parent of the given size.
float CurrentSize(Element& e, int axis, Vec2 parentSize) {
    // An element without a rectangle of its own is taken to fill its parent.
    return e.HasRect() ? Pick(e.rect().SizeIn(parentSize), axis) : Pick(parentSize, axis);
}

}  // namespace

// Enlists under the member of Parts that OverridesOf reads; the group and the fitter below do the
// same with theirs.
void LayoutElement::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::layoutElement, *this); }
void LayoutElement::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::layoutElement, *this);
}
void LayoutGroup::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::layout, *this); }
void LayoutGroup::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::layout, *this);
}
void ContentSizeFitter::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::fitter, *this); }
void ContentSizeFitter::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::fitter, *this);
}

float MinSize(Element& e, int axis, float) {
    const auto* parts = PartsOf(e);
    if (const auto* le = OverridesOf(parts)) {
        const float v = axis == 0 ? le->minWidth : le->minHeight;
        // Zero is a real override; only a negative value passes the question on to the group.
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = GroupOf(parts)) return g->Minimum(axis);
    return 0;
}

float PreferredSize(Element& e, int axis, float other) {
    const auto* parts = PartsOf(e);
    const float min = MinSize(e, axis, other);
    if (const auto* le = OverridesOf(parts)) {
        const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // The minimum wins over a smaller preference: 100 against 60 gives 100.
        if (v >= 0) return std::max(min, v);
    }
    if (LayoutGroup* g = GroupOf(parts)) return std::max(min, g->Preferred(axis));
    if (parts && parts->graphic && parts->graphic->IsActiveAndEnabled()) {
        float width = other;
        // A height depends on the wrapping width. If the caller doesn't know it, the rectangle's
        // own width delta stands in, or a width so large that nothing wraps.
        if (axis == 1 && width < 0) width = e.HasRect() ? e.rect().sizeDelta.x : 1e9f;
        // For the width axis the huge value asks for the size of unwrapped content.
        const float v = Pick(parts->graphic->PreferredSize(axis == 1 ? width : 1e9f), axis);
        if (v >= 0) return std::max(min, v);
    }
    return min;
}

// Only an override makes an element flexible here; a nested group or a graphic adds nothing.
float FlexibleSize(Element& e, int axis) {
    if (const auto* le = OverridesOf(PartsOf(e))) {
        const float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0) return v;
    }
    return 0;
}

// ---- LayoutGroup ----

std::vector<Element*> LayoutGroup::Children() const {
    std::vector<Element*> out;
    for (const auto& child : element().children()) {
        if (!child->activeInHierarchy()) continue;
        if (const auto* le = OverridesOf(PartsOf(*child)); le && le->ignoreLayout) continue;
        out.push_back(child.get());
    }
    // Turns the order only after filtering, so the same children take part either way.
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

namespace {

struct ChildSizes {
    float min, preferred, flexible;
};

// Sizes of every child on one axis, as the group treats them.
ChildSizes SizesOf(Element& child, int axis, bool control, bool expand, float other, Vec2 groupSize) {
    ChildSizes s{};
    if (control) {
        s.min = MinSize(child, axis, other);
        s.preferred = std::max(s.min, PreferredSize(child, axis, other));
        s.flexible = FlexibleSize(child, axis);
    } else {
        // A child whose size the group doesn't control is measured as it stands, with equal
        // minimum and preferred sizes, so it can't be shrunk.
        s.min = s.preferred = CurrentSize(child, axis, groupSize);
        s.flexible = 0;
    }
    // Expanding gives each child at least one share of the spare room, while a larger share of its
    // own is kept.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

// The element's own size now.
Vec2 OwnSize(Element& e) {
    // The placed size is used first because sizeDelta equals the size only when the anchors
    // coincide.
    if (auto* system = CanvasSystem::Find(e))
        if (auto placement = system->PlacementOf(e)) return placement->rect.size();
    return e.HasRect() ? e.rect().sizeDelta : Vec2{};
}

struct Totals {
    float min = 0, preferred = 0, flexible = 0;
};

// A row's sizes from its children's: summed along it, the largest across it.
Totals TotalsOf(const std::vector<ChildSizes>& sizes, bool mainAxis, float spacing, float padding) {
    // Children preferring 100 and 50 with spacing 10 and padding 20 give 180 along the row and 120
    // across it.
    Totals t;
    for (const auto& s : sizes) {
        if (mainAxis) {
            t.min += s.min;
            t.preferred += s.preferred;
            t.flexible += s.flexible;
        } else {
            t.min = std::max(t.min, s.min);
            t.preferred = std::max(t.preferred, s.preferred);
            t.flexible = std::max(t.flexible, s.flexible);
        }
    }
    // There is one gap fewer than children; the test also keeps the unsigned subtraction from
    // wrapping on an empty list.
    if (mainAxis && sizes.size() > 1) {
        t.min += spacing * static_cast<float>(sizes.size() - 1);
        t.preferred += spacing * static_cast<float>(sizes.size() - 1);
    }
    t.min += padding;
    t.preferred += padding;
    return t;
}

}  // namespace

float LayoutGroup::Minimum(int axis) {
    const int main = horizontal_ ? 0 : 1;
    std::vector<ChildSizes> sizes;
    const Vec2 size = OwnSize(element());
    // The -1 tells the measuring functions that the size on the other axis isn't known.
    for (Element* c : Children()) sizes.push_back(SizesOf(*c, axis, Controls(axis), Expands(axis), -1, size));
    return TotalsOf(sizes, axis == main, spacing, PaddingOf(axis)).min;
}

float LayoutGroup::Preferred(int axis) {
    const int main = horizontal_ ? 0 : 1;
    std::vector<ChildSizes> sizes;
    const Vec2 size = OwnSize(element());
    for (Element* c : Children()) {
        // A column's texts wrap at the width they will get.
        const float other = axis == 1 && !horizontal_ ? size.x - PaddingOf(0) : -1;
        sizes.push_back(SizesOf(*c, axis, Controls(axis), Expands(axis), other, size));
    }
    return TotalsOf(sizes, axis == main, spacing, PaddingOf(axis)).preferred;
}

float LayoutGroup::Flexible(int axis) {
    const int main = horizontal_ ? 0 : 1;
    std::vector<ChildSizes> sizes;
    const Vec2 size = OwnSize(element());
    for (Element* c : Children()) sizes.push_back(SizesOf(*c, axis, Controls(axis), Expands(axis), -1, size));
    return TotalsOf(sizes, axis == main, spacing, PaddingOf(axis)).flexible;
}

namespace {
// Anchors a child at the group's top-left corner and sets one axis of its place and size.
void SetAlong(Element& child, int axis, float pos, std::optional<float> size) {
    RectTransform& r = child.rect();
    r.anchorMin = r.anchorMax = {0, 1};
    // Written before it is read back below, so the position uses the new size; without a value the
    // child's own size serves.
    if (size) Put(r.sizeDelta, axis, *size);
    const float s = Pick(r.sizeDelta, axis);
    // Positions count rightward from the left and downward from the top, while y grows upward,
    // hence the minus signs. With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    if (axis == 0)
        r.anchoredPosition.x = pos + s * r.pivot.x;
    else
        r.anchoredPosition.y = -pos - s * (1 - r.pivot.y);
}
}  // namespace

void LayoutGroup::Arrange(Vec2 size) {
    const std::vector<Element*> children = Children();
    if (children.empty()) return;
    const int main = horizontal_ ? 0 : 1, cross = 1 - main;
    const float alignX = AnchorX(childAlignment), alignTop = AnchorFromTop(childAlignment);
    auto alignment = [&](int axis) { return axis == 0 ? alignX : alignTop; };
    auto start = [&](int axis) { return axis == 0 ? padding.left : padding.top; };

    // -1 marks a size not worked out yet; whichever pass runs first fills its list for the other.
    std::vector<float> mainSizes(children.size(), -1), crossSizes(children.size(), -1);

    auto doCross = [&] {
        const float inner = Pick(size, cross) - PaddingOf(cross);
        for (size_t i = 0; i < children.size(); ++i) {
            Element& c = *children[i];
            // In a row this is the width the main pass has just given, so a text's height fits its
            // wrapping.
            const float other = horizontal_ ? mainSizes[i] : -1;
            const ChildSizes s = SizesOf(c, cross, Controls(cross), Expands(cross), other, size);
            // With an inner size of 200 and a child preferring 120, the child gets 120, or the
            // full 200 if it is flexible. It may exceed the inner size only when its minimum does.
            const float upper = s.flexible > 0 ? inner : s.preferred;
            const float childSize = Controls(cross) ? std::max(s.min, std::min(inner, upper)) : s.preferred;
            crossSizes[i] = childSize;
            // Leftover room is shared out by the alignment: 200 less 120 leaves 80, and centring
            // puts the child 40 past the padding.
            const float pos = start(cross) + (inner - childSize) * alignment(cross);
            SetAlong(c, cross, pos, Controls(cross) ? std::optional(childSize) : std::nullopt);
        }
    };
    auto doMain = [&] {
        std::vector<ChildSizes> sizes;
        for (size_t i = 0; i < children.size(); ++i) {
            const float other = horizontal_ ? -1 : crossSizes[i];
            sizes.push_back(SizesOf(*children[i], main, Controls(main), Expands(main), other, size));
        }
        const Totals t = TotalsOf(sizes, true, spacing, PaddingOf(main));
        const float total = Pick(size, main);
        float pos = start(main);
        float perFlexible = 0;
        // Both terms include padding and spacing, so what is left is truly free room.
        const float surplus = total - t.preferred;
        if (surplus > 0) {
            // With no flexible child the whole run shifts by the alignment; otherwise the surplus
            // is split by share, so 90 over shares 1 and 2 gives 30 and 60.
            if (t.flexible == 0)
                pos = start(main) + (total - PaddingOf(main) - (t.preferred - PaddingOf(main))) * alignment(main);
            else
                perFlexible = surplus / t.flexible;
        }
        // Short of room, children shrink from preferred toward minimum together.
        float lerp = 1;
        // Equal totals would divide by zero, so they keep the factor 1. A minimum of 100, a
        // preference of 200 and a room of 150 give 0.5, halfway for every child.
        if (t.min != t.preferred) lerp = std::clamp((total - t.min) / (t.preferred - t.min), 0.f, 1.f);
        for (size_t i = 0; i < children.size(); ++i) {
            Element& c = *children[i];
            float childSize = Lerp(sizes[i].min, sizes[i].preferred, lerp) + sizes[i].flexible * perFlexible;
            mainSizes[i] = childSize;
            if (Controls(main)) {
                SetAlong(c, main, pos, childSize);
            } else {
                // The slot can be larger than a child that keeps its own size, for example when
                // expanding, so the child is aligned inside it.
                const float own = CurrentSize(c, main, size);
                SetAlong(c, main, pos + (childSize - own) * alignment(main), std::nullopt);
            }
            pos += childSize + spacing;
        }
    };
    // Widths must come before heights, as text height follows from width. They are the main axis
    // of a row and the cross axis of a column, so the order differs.
    if (horizontal_) {
        doMain();
        doCross();
    } else {
        doCross();
        doMain();
    }
}

void LayoutGroup::Rebuild() { RebuildLayout(element()); }

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fit(Vec2 parentSize) {
    RectTransform& r = element().rect();
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
        if (fit == FitMode::Unconstrained) continue;
        // The width was handled in the first turn of the loop, so the height is measured for the
        // width just written.
        const float other = axis == 1 ? Pick(r.SizeIn(parentSize), 0) : -1;
        const float value = fit == FitMode::MinSize ? MinSize(element(), axis, other) : PreferredSize(element(), axis, other);
        // sizeDelta is the size beyond the span between the anchors: wanting 300 with anchors
        // across a parent of 400 stores -100.
        const float anchored = Pick(parentSize, axis) * (Pick(r.anchorMax, axis) - Pick(r.anchorMin, axis));
        Put(r.sizeDelta, axis, value - anchored);
    }
}

// ---- Immediate rebuild ----

namespace {
// Fits and arranges a subtree top-down, as the frame pass does.
void RebuildBelow(Element& e, Vec2 parentSize) {
    const auto* parts = PartsOf(e);
    // Must come before the size is read, so that the group arranges its children in the fitted
    // rectangle.
    if (parts && parts->fitter && parts->fitter->IsActiveAndEnabled()) parts->fitter->Fit(parentSize);
    const Vec2 size = e.HasRect() ? e.rect().SizeIn(parentSize) : parentSize;
    if (LayoutGroup* g = GroupOf(parts)) g->Arrange(size);
    for (const auto& child : e.children())
        if (child->activeInHierarchy()) RebuildBelow(*child, size);
}
}  // namespace

void RebuildLayout(Element& root) {
    auto* system = CanvasSystem::Find(root);
    const auto* parts = PartsOf(root);
    if (parts && parts->fitter && parts->fitter->IsActiveAndEnabled()) {
        const Element* parent = root.parent();
        // Without a placed parent the size passed is zero; the anchors then span nothing and Fit
        // stores the whole wanted size.
        const auto placement = system && parent ? system->PlacementOf(*parent) : std::nullopt;
        parts->fitter->Fit(placement ? placement->rect.size() : Vec2{});
    }
    const Vec2 size = OwnSize(root);
    // Arranged before the walk below, so each child's rectangle is already set when its own
    // subtree is measured.
    if (LayoutGroup* g = GroupOf(parts)) g->Arrange(size);
    for (const auto& child : root.children())
        if (child->activeInHierarchy()) RebuildBelow(*child, size);
}

}  // namespace engine::ui
