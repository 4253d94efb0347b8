#pragma once

#include "platform/core/component.h"

namespace Vantor::Puzzle {

// The screen before the first champions word: its elements placed by screen shape, and the
// button into the champions scene.
class ChampionsIntroSceneManager : public engine::Component {
  public:
    engine::Element* iconTr = nullptr;
    engine::Element* titleTr = nullptr;
    engine::Element* separatorTr = nullptr;
    engine::Element* messageTr = nullptr;
    engine::Element* buttonTr = nullptr;

    // Scale and anchored y of the five elements for a screen of height / width r.
    struct Layout {
        float scale;
        float icon, title, separator, message, button;
    };
    static Layout LayoutFor(float r);

    void ButtonPressed();

  protected:
    void Awake() override;

  private:
    bool pressed_ = false;
};

}  // namespace Vantor::Puzzle
