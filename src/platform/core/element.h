#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class Element;
class Runtime;
class Scene;

// A behaviour attached to an element. The runtime calls the hooks by an engine's rules:
// Awake once, when the element is first active in the hierarchy; OnEnable/OnDisable on every
// change of active-and-enabled; Start before the first Update, from the frame after creation on;
// OnDestroy once, for components that were awoken.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Element& element() const { return *element_; }
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it is stopped when this component is
    // disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Destroys this component at the end of the frame.
    void Destroy();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class Element;
    friend class Runtime;

    Element* element_ = nullptr;
    size_t slot_ = 0;  // index in the runtime's list of behaviours
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable was the last of OnEnable/OnDisable to run
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

struct Transform {
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise
};

// The rectangle of an interface element, placed in its parent's rectangle like a phone engine's
// layout: anchors are fractions of the parent, the pivot a fraction of this rectangle, and the
// anchored position the pivot's offset from the anchors' reference point.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // This rectangle in the same space as the parent's rectangle.
    Rect PlaceIn(const Rect& parent) const;
    // The size it has inside a parent of this size.
    Vec2 SizeIn(Vec2 parentSize) const;
    void SetSize(Vec2 size) { sizeDelta = size; }  // for fixed anchors
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

// A scene element: name, layer, active flag, owned children and components, transform and,
// on interface elements, a rectangle.
class Element : public Object {
public:
    ~Element() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Runtime& runtime() const { return *runtime_; }
    Scene* scene() const;
    // Null for a scene's root elements.
    Element* parent() const;
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Element* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->childCount()) - 1 : 0); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Creates a child element (active unless told otherwise).
    Element& AddChild(std::string name, bool active = true);
    // Moves this element under a new parent (keeping its local transform).
    void SetParent(Element& parent);

    // A descendant by name, or by a path of names ("Panel/Button") whose first name may be at
    // any depth; inactive ones included.
    Element* Find(std::string_view path) const;
    // A path of names from this element's children down, every step exact.
    Element* FindExact(std::string_view path) const;
    bool IsDescendantOf(const Element& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Element* e = this; e; e = e->parent())
            if (auto* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    Vec2 WorldScale() const;
    float WorldRotation() const;  // degrees about z

    bool HasRect() const { return rect_ != nullptr; }
    RectTransform& rect();  // adds one on first use
    const RectTransform* rectOrNull() const { return rect_.get(); }

    // Keeps this element's root (and so this element) alive across scene changes.
    void SurviveSceneChanges();
    // Destroys this element and its subtree at the end of the frame.
    void Destroy();
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Component;

    Element(Runtime& runtime, Element* parent, std::string name, bool active);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive();
    void Propagate(bool active);
    void NotifyComponent(Component& c, bool active);

    Runtime* runtime_;
    Element* parent_;
    Scene* sceneOfRoot_ = nullptr;  // set on a scene's hidden root element only
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool held_ = false;  // a scene not yet activated, or a template being built
    bool destroyPending_ = false;
    Transform transform_;
    std::unique_ptr<RectTransform> rect_;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
