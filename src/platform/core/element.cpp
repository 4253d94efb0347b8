/*
 * Keeps the element tree: ownership of children and components, active state, lookup, layout and
 * world poses. An element is active in the hierarchy when its own flag is on, it is neither held
 * nor awaiting destruction, and its parent is active. RefreshActive works this out, Propagate
 * carries a change down the subtree, and NotifyComponent turns it into component hooks. Scene
 * roots are children of a hidden holder element, which parent() conceals while scene() and the
 * private code use parent_ directly. Destruction and routines are handed to the Runtime.
 */
#include "platform/core/element.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"

namespace engine {

// ---- Component ----

Runtime& Component::runtime() const { return element_->runtime(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && element_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive element only the flag changes; NotifyComponent reads it when the element next
    // becomes active.
    if (element_->activeInHierarchy()) element_->NotifyComponent(*this, enabled);
}

RoutineId Component::StartRoutine(Routine routine) { return runtime().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { runtime().StopRoutine(id); }
void Component::StopAllRoutines() { runtime().StopRoutines(*this); }
void Component::Destroy() { runtime().QueueDestroy(*this); }

// ---- RectTransform ----

Rect RectTransform::PlaceIn(const Rect& parent) const {
    // With a parent of (0, 0, 200, 100), default anchors, pivot and size, and anchoredPosition
    // (10, 0), both anchor points are (100, 50), the pivot point is (110, 50) and the result is
    // (60, 0, 100, 100). When the anchors differ, sizeDelta is added to the span between them.
    const Vec2 aMin = parent.min() + parent.size() * anchorMin;
    const Vec2 aMax = parent.min() + parent.size() * anchorMax;
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 origin = pivotPoint - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }

// ---- Element ----

Element::Element(Runtime& runtime, Element* parent, std::string name, bool active)
    : runtime_(&runtime), parent_(parent), name_(std::move(name)), activeSelf_(active) {}

Element::~Element() = default;

Scene* Element::scene() const {
    const Element* e = this;
    while (e->parent_) e = e->parent_;
    return e->sceneOfRoot_;
}

// Only a holder has sceneOfRoot_ set, so a scene's root elements report no parent and upward walks
// stop below the holder.
Element* Element::parent() const { return parent_ && parent_->sceneOfRoot_ ? nullptr : parent_; }

int Element::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Element::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D.
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

Element& Element::AddChild(std::string name, bool active) {
    // The constructor is private, so make_unique cannot call it. The child starts inactive in the
    // hierarchy, and RefreshActive below switches it on if its parent is active.
    children_.push_back(std::unique_ptr<Element>(new Element(*runtime_, this, std::move(name), active)));
    Element& child = *children_.back();
    child.RefreshActive();
    return child;
}

void Element::SetParent(Element& newParent) {
    // Moving under itself or a descendant would make a cycle of owners. A holder has no parent_
    // and cannot be moved.
    if (&newParent == parent_ || newParent.IsDescendantOf(*this) || &newParent == this || !parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this element.
    std::unique_ptr<Element> owned = std::move(*it);
    siblings.erase(it);
    parent_ = &newParent;
    newParent.children_.push_back(std::move(owned));
    RefreshActive();
}

bool Element::IsDescendantOf(const Element& ancestor) const {
    for (const Element* e = parent_; e; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

Element* Element::Find(std::string_view path) const {
    // The first name may be anywhere below; the rest of the path is exact from there.
    if (Element* found = FindExact(path)) return found;
    // Depth-first: a whole child subtree is searched before the next sibling, and the first match
    // wins.
    for (const auto& child : children_)
        if (Element* found = child->Find(path)) return found;
    return nullptr;
}

Element* Element::FindExact(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name, so a failed branch falls through to the next one:
        // "Panel/Button" is still found if only the second Panel has a Button.
        if (Element* found = child->FindExact(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Element::Attach(std::unique_ptr<Component> owned) {
    Component& c = *owned;
    // The back pointer must be set before registration and hooks, since runtime() and the hooks
    // reach everything through it. On an active element, Awake and OnEnable run before this
    // returns.
    c.element_ = this;
    components_.push_back(std::move(owned));
    runtime_->Register(c);
    if (activeInHierarchy_) NotifyComponent(c, true);
}

void Element::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void Element::RefreshActive() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = activeSelf_ && !held_ && parentActive && !destroyPending_;
    if (now != activeInHierarchy_) Propagate(now);
}

// Walks the subtree whose active-in-hierarchy changes, calling each component's hooks.
// Hooks may change the hierarchy, so every step re-checks what still holds.
void Element::Propagate(bool active) {
    // Set before any hook runs, so that hooks see the new state and a nested switch back is
    // noticed by the checks below.
    activeInHierarchy_ = active;
    // Indexed, with the size read again each time, because a hook may add components and
    // reallocate the vector. One added here was already notified by Attach; its awoken_ and
    // enableCalled_ flags make the second call do nothing.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != active) return;  // a hook switched us back
        NotifyComponent(*components_[i], active);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (activeInHierarchy_ != active) return;
        Element& child = *children_[i];
        const bool childNow = active && child.activeSelf_ && !child.held_ && !child.destroyPending_;
        if (child.activeInHierarchy_ != childNow) child.Propagate(childNow);
    }
}

void Element::NotifyComponent(Component& c, bool active) {
    if (c.destroyed_) return;
    if (active) {
        if (!c.awoken_) {
            // Set before the call, so that a nested notification from inside Awake cannot run it
            // twice.
            c.awoken_ = true;
            c.Awake();
        }
        // Awake may have disabled the component, deactivated the element or led to destruction, so
        // all of it is checked again. A component that is disabled from the start still gets
        // Awake, but not OnEnable.
        if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_ && !c.destroyed_) {
            c.enableCalled_ = true;
            c.OnEnable();
        }
    } else if (c.enableCalled_) {
        // OnDisable runs only to match an earlier OnEnable. Routines are stopped first, so none is
        // left running when the hook is called.
        c.enableCalled_ = false;
        runtime_->StopRoutines(c);
        c.OnDisable();
    }
}

namespace {
struct WorldPose {
    Vec3 position;
    Vec2 scale;
    float rotation;
};

// World = each parent's transform applied to the local one: scale, rotate, then translate.
WorldPose Compose(const Element* e) {
    WorldPose w{e->transform().localPosition, {e->transform().localScale.x, e->transform().localScale.y},
                e->transform().localRotation};
    // A child at (1, 0) under a parent at (5, 0), scaled by 2 and turned 90 degrees, becomes (2,
    // 0), then (0, 2), then (5, 2). Depth is only translated, and scales multiply per axis without
    // regard to rotation.
    for (const Element* p = e->parent(); p; p = p->parent()) {
        const Transform& t = p->transform();
        const float rad = t.localRotation * 3.14159265358979f / 180.f;
        const float c = std::cos(rad), s = std::sin(rad);
        const float x = w.position.x * t.localScale.x, y = w.position.y * t.localScale.y;
        w.position = {x * c - y * s + t.localPosition.x, x * s + y * c + t.localPosition.y,
                      w.position.z + t.localPosition.z};
        w.scale = w.scale * Vec2{t.localScale.x, t.localScale.y};
        w.rotation += t.localRotation;
    }
    return w;
}
}  // namespace

Vec3 Element::WorldPosition() const { return Compose(this).position; }
Vec2 Element::WorldScale() const { return Compose(this).scale; }
float Element::WorldRotation() const { return Compose(this).rotation; }

void Element::SetWorldPosition(Vec3 world) {
    const Element* p = parent();
    if (!p) {
        transform_.localPosition = world;
        return;
    }
    // Takes the same steps backwards against the parent's combined pose: subtract, rotate by the
    // negative angle, divide by scale. An axis with zero scale cannot be inverted and gets 0.
    const WorldPose frame = Compose(p);
    const float rad = -frame.rotation * 3.14159265358979f / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    const Vec3 d = world - frame.position;
    const float x = d.x * c - d.y * s, y = d.x * s + d.y * c;
    transform_.localPosition = {frame.scale.x != 0 ? x / frame.scale.x : 0, frame.scale.y != 0 ? y / frame.scale.y : 0, d.z};
}

RectTransform& Element::rect() {
    // Asking for the rectangle creates it and makes HasRect true; rectOrNull looks without that
    // effect.
    if (!rect_) rect_ = std::make_unique<RectTransform>();
    return *rect_;
}

void Element::SurviveSceneChanges() {
    Element* root = this;
    while (root->parent()) root = root->parent();
    Scene& persistent = runtime_->persistentScene();
    if (root->parent_ == persistent.holder_.get()) return;
    // The whole root moves, since moving only this element would tear it from its ancestors.
    root->SetParent(*persistent.holder_);
}

void Element::Destroy() { runtime_->QueueDestroy(*this); }

// ---- Scene ----

Scene::Scene(Runtime& runtime, std::string name) : name_(std::move(name)) {
    holder_ = std::unique_ptr<Element>(new Element(runtime, nullptr, "<" + name_ + ">", true));
    holder_->sceneOfRoot_ = this;
    // While held, RefreshActive yields inactive for the holder and so for all beneath it, which
    // keeps Awake from running on elements added meanwhile.
    holder_->held_ = true;
}

Element* Scene::Find(std::string_view path) const { return holder_->Find(path); }

}  // namespace engine
