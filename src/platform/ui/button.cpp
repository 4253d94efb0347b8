/*
 * Turns pointer calls into pressed looks, clicks and on/off changes. The pointer methods flip
 * flags, and Update compares the colour those flags ask for with the current goal and fades the
 * target graphic's tint towards it. A toggle that goes on tells its group, which switches the
 * others off through the same Set; going off does not call the group back, so the exchange ends
 * there.
 */
#include "platform/ui/button.h"

#include <algorithm>

namespace engine::ui {

// ---- Selectable ----

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a press under way, so the pressed look does not return when it is made interactable
    // again.
    if (!on) pressed_ = false;
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    const CanvasSystem* system = CanvasSystem::Find(*this);
    // Canvas groups create the system when they awake, so without one there is no group to ask.
    if (!system) return true;
    for (const Element* e = &element(); e; e = e->parent())
        if (const auto* parts = system->PartsOf(*e); parts && parts->group && parts->group->enabled() && !parts->group->interactable)
            return false;
    return true;
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    return isPressed() ? State::Pressed : State::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return element().GetComponent<Graphic>();
}

Color Selectable::StateColor() const {
    switch (state()) {
        case State::Pressed: return colors.pressed;
        case State::Disabled: return colors.disabled;
        case State::Normal: break;
    }
    return colors.normal;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    // CanvasSystem reports only changes after the press, so the pointer has to count as inside
    // from the start.
    inside_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::OnEnable() {
    // Both ends of the fade get the current colour, so an element appears in its state without
    // fading in.
    to_ = from_ = StateColor();
    fade_ = 1;
    if (Graphic* g = Target(); g && transition == Transition::ColorTint) g->tint = to_;
}

void Selectable::OnDisable() {
    pressed_ = inside_ = false;
    if (Graphic* g = Target(); g && transition == Transition::ColorTint) g->tint = colors.normal;
}

void Selectable::Update(float) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = Target();
    if (!g) return;
    const Color wanted = StateColor();
    if (!(wanted == to_)) {
        // Starts from the tint now on screen, so a fade cut short by a new state goes on without a
        // jump.
        from_ = g->tint;
        to_ = wanted;
        fade_ = 0;
    }
    if (fade_ < 1) {
        // Real time, so a paused game still shows its buttons' presses.
        const float dt = static_cast<float>(runtime().clock().unscaledDeltaTime);
        // With a duration of 0.1 and frames of 0.02 seconds, each frame adds 0.2 and the fade
        // takes about five frames.
        fade_ = colors.fadeDuration > 0 ? std::min(1.f, fade_ + dt / colors.fadeDuration) : 1;
    }
    g->tint = Lerp(from_, to_, fade_);
}

// ---- Button ----

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// The group switches the others off before this toggle's listeners run. Those others raise their
// own events even when this change is silent.
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    if (on && group_) group_->TurnedOn(*this);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (auto* old = group_.get()) old->Remove(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Add(*this);
        if (isOn_) group->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (isOn_ && group_ && !group_->allowSwitchOff) return;  // the group keeps one on
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.get()) g->Remove(*this);
}

// ---- ToggleGroup ----

void ToggleGroup::Add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&t)) == toggles_.end()) toggles_.emplace_back(&t);
}

void ToggleGroup::Remove(Toggle& t) {
    // Also sweeps out references to toggles that no longer exist.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::TurnedOn(Toggle& on) {
    for (const auto& r : toggles_)
        if (Toggle* t = r.get(); t && t != &on && t->isOn()) t->Set(false, true);
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (const auto& r : toggles_)
        if (Toggle* t = r.get()) t->SetIsOn(false);
    allowSwitchOff = allowed;
}

}  // namespace engine::ui
