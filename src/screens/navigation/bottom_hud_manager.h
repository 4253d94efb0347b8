#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "screens/level_map/levels_screen_param_file.h"

namespace Vantor::Navigation {

using LevelMap::ButtonScreen;

// One button of the navigation bar; child 0 is its icon, child 1 its label. The bar switches on
// touch down, not on release.
class BottomHUDButtonManager : public engine::Component {
  public:
    engine::SpritePtr selectedButtonSprite;  // the icon the selector shows while this one is selected
    ButtonScreen buttonScreen = ButtonScreen::Disabled;
    engine::Ref<engine::Element> notificationImage;
    std::function<void(engine::Element&)> touchDownAction;

    void RegisterTouchDownAction(std::function<void(engine::Element&)> action) {
        touchDownAction = std::move(action);
    }

  protected:
    void Awake() override;
};

// The navigation bar: the buttons the levels screen parameters choose, the selector under the
// selected one, and the five full-screen panels it switches between.
class BottomHUDManager : public engine::Component {
  public:
    static constexpr float menuFadeInDuration = 0.5f;
    static constexpr float kSelectorMoveDuration = 0.1f;

    engine::Template homeButtonPrefab, shopButtonPrefab, eventsButtonPrefab, moreButtonPrefab,
        settingsButtonPrefab, buttonSeparatorPrefab;
    engine::SpritePtr bar2Sprite, bar3Sprite, bar4Sprite, bar5Sprite;
    engine::Ref<engine::Element> homePanel, shopPanel, eventsPanel, morePanel, settingsPanel;
    // Lays out the buttons and separators.
    engine::Ref<engine::Element> buttonsBar;
    // The highlight under the selected button: child 0 its image, child 1 its label.
    engine::Ref<engine::Element> selectorBar;
    LevelMap::LevelsScreenParamFile levelScreenParamFile;

    std::vector<engine::Ref<engine::Element>> buttons;     // left to right
    std::vector<engine::Ref<engine::Element>> separators;  // separator k lies between buttons k and k + 1
    engine::Ref<engine::Element> currPanel, currButton;
    int index = 0;
    bool moving = false;
    bool changeLanguage = false;

    void ButtonPressed(engine::Element& button);

    engine::Element* PanelOf(ButtonScreen screen) const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { languageChanged_.Reset(); }
    void Update(float dt) override;

  private:
    const engine::Template* TemplateOf(ButtonScreen screen) const;
    void HideSeparatorsAround(int buttonIndex);
    // The button's centre x in the selector's parent.
    float SelectorXOf(engine::Element& button) const;
    void CopyLabelToSelector(engine::Element& button);
    void PlayEntrance();

    engine::Subscription languageChanged_;
};

}  // namespace Vantor::Navigation
