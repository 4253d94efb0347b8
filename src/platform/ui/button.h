#pragma once

#include <functional>
#include <vector>

#include "platform/ui/graphic.h"

namespace engine::ui {

// Colours a selectable's target graphic takes in each state (multiplied with its own colour).
struct ColorBlock {
    Color normal = Color::White();
    Color pressed = Color::Rgb(200, 200, 200);
    Color disabled = Color::Rgb(200, 200, 200, 128);
    float fadeDuration = 0.1f;  // seconds of real time
};

// The shared behaviour of buttons, toggles, dropdowns and input fields: interactable, the
// pressed and disabled looks, and presses from the pointer.
class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Pressed, Disabled };
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable itself and not switched off by a canvas group above it.
    bool IsInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic that shows the state; the element's own graphic when unset.
    Ref<Graphic> targetGraphic;

    State state() const;
    bool isPressed() const { return pressed_ && inside_; }

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override { inside_ = true; }
    void OnPointerExit(const PointerEvent&) override { inside_ = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    Graphic* Target() const;
    Color StateColor() const;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    Color from_, to_;
    float fade_ = 1;  // 0..1 of the way from `from_` to `to_`
};

// Clicks on a press and a release inside it, while interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    // Subscribes for the button's whole life, like a listener set up in the scene.
    void AddListener(std::function<void()> f) { kept_.push_back(onClick.Subscribe(std::move(f))); }
    void RemoveAllListeners() { kept_.clear(); }
    // Clicks it from code, as a tap would (nothing happens when it is not interactable).
    void Click();

    void OnPointerClick(const PointerEvent&) override { Click(); }

private:
    std::vector<Subscription> kept_;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Add(Toggle& t);
    void Remove(Toggle& t);
    void TurnedOn(Toggle& t);
    std::vector<Ref<Toggle>> toggles_;
};

// An on/off switch; a click flips it.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    // Shown while on (a check mark).
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }
    void AddListener(std::function<void(bool)> f) { kept_.push_back(onValueChanged.Subscribe(std::move(f))); }

    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnEnable() override;
    void Start() override { ShowGraphic(); }  // the check mark may be set after creation
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    std::vector<Subscription> kept_;
};

}  // namespace engine::ui
