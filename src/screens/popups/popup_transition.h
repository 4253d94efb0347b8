#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

// The panel's scale for a screen of this shape (height / width): 0.8 below 1.6, 0.9 below 16:9,
// else 1.0; z stays 1.
engine::Vec3 ScreenShapeScale(int width, int height);
// The same for the runtime's interface screen.
engine::Vec3 ScreenShapeScale(engine::Runtime& runtime);

// What the three popup transitions share: a popup closes once, and from the moment it starts
// closing none of its buttons reacts, so a second tap cannot run the popup's logic twice.
class PopupTransition : public engine::Component {
  public:
    void ClosePopup() { ClosePopup(nullptr); }
    // Plays the closing transition, then calls `action` (if any) and removes the popup. Calls
    // after the first are ignored.
    void ClosePopup(std::function<void()> action);

    bool closing() const { return closing_; }

  protected:
    // The element whose destruction removes the popup.
    virtual engine::Element* Dimming() const = 0;
    virtual void PlayClosing(std::function<void()> action) = 0;
    // Where buttons live besides the popup itself.
    virtual std::vector<engine::Element*> ExtraButtonRoots() const { return {}; }

    // The end of every closing: the action, then the popup goes.
    void Finish(const std::function<void()>& action);

    // The standard opening. When the popup is created: the black layer at scale 1, the panel at
    // the screen-shape scale, and already in the opening's start pose (the layer clear, the panel
    // 2048 units above its place), since the frame it is created in is drawn before its first.
    void PrepareSlideIn(engine::Element* blackLayer, engine::Element* panel);
    // On its first frame: the layer fades in to half black as the panel drops to local y 0.
    void SlideIn(engine::Element* blackLayer, engine::Element* panel, float duration);

    // Tweens of the opening; closing takes their properties over, so they stop first.
    std::vector<engine::TweenHandle> opening_;

  private:
    void StopButtons();

    bool closing_ = false;
};

// How far above its rest place a standard panel starts and where it goes when it closes.
inline constexpr float kPopupSlideDistance = 2048;
