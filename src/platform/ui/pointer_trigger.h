#pragma once

#include "platform/ui/canvas.h"

namespace engine::ui {

// Pointer callbacks on any interface element (a map, a board, a key). It takes presses only
// when someone listens to down, up or click, and drags only when someone listens to a drag,
// so a drag-only trigger lets presses reach the element behind it.
class PointerTrigger : public Component, public PointerHandler {
public:
    Event<const PointerEvent&> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

    // Subscribes for the trigger's whole life, like a listener set up in the scene:
    // trigger.Listen(trigger.onDown, ...).
    void Listen(Event<const PointerEvent&>& event, std::function<void(const PointerEvent&)> f) {
        kept_.push_back(event.Subscribe(std::move(f)));
    }

    bool WantsPress() const override { return onDown.HasSubscribers() || onUp.HasSubscribers() || onClick.HasSubscribers(); }
    bool WantsDrag() const override {
        return onBeginDrag.HasSubscribers() || onDrag.HasSubscribers() || onEndDrag.HasSubscribers();
    }
    void OnPointerDown(const PointerEvent& e) override { onDown.Raise(e); }
    void OnPointerUp(const PointerEvent& e) override { onUp.Raise(e); }
    void OnPointerClick(const PointerEvent& e) override { onClick.Raise(e); }
    void OnBeginDrag(const PointerEvent& e) override { onBeginDrag.Raise(e); }
    void OnDrag(const PointerEvent& e) override { onDrag.Raise(e); }
    void OnEndDrag(const PointerEvent& e) override { onEndDrag.Raise(e); }

private:
    std::vector<Subscription> kept_;
};

}  // namespace engine::ui
