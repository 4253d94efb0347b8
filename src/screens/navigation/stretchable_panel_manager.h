#pragma once

#include <vector>

#include "platform/core/component.h"

namespace Vantor::Navigation {

enum class StretchType : int32_t { Horizontal = 0, Vertical = 1 };

// A panel that takes a share of the room a screen taller than the design gives.
class StretchablePanel : public engine::Component {
  public:
    StretchType stretchType = StretchType::Vertical;
    float initialWidth = 0, initialHeight = 0;
    float stretchPercent = 0;

    void Resize(float addedSize);
};

// Grows its panels by the screen's extra height over the design's shape.
class StretchablePanelManager : public engine::Component {
  public:
    std::vector<engine::Ref<StretchablePanel>> stretchablePanels;
    int initialWidth = 1080, initialHeight = 1920;

    void RefreshStretchablePanels();
    // (screen height / width - design height / width) x design width.
    static float AddedSize(int screenWidth, int screenHeight, int initialWidth, int initialHeight);

  protected:
    // Sized once the screen is known.
    void Start() override { RefreshStretchablePanels(); }
};

// Shrinks a background on short screens (height at most 1.6 widths), where it would run off the
// sides.
class EditorScreenRatioResizer : public engine::Component {
  public:
    engine::Ref<engine::Element> background;

    static float ScaleFor(int screenWidth, int screenHeight);

  protected:
    void Awake() override { Apply(); }
    void Update(float) override { Apply(); }

  private:
    void Apply();
};

}  // namespace Vantor::Navigation
