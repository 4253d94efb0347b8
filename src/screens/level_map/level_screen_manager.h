#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "popups/level_start/level_start_popup_manager.h"
#include "popups/no_more_lives/no_more_lives_popup_manager.h"
#include "screens/level_map/levels_panel_manager.h"
#include "screens/level_map/levels_screen_param_file.h"

namespace Vantor::LevelMap {

// The level map of the standard style: a road of level buttons drawn with two recycled panels of
// ten, its own touch scrolling with overscroll limits, spring back and fling, the status tabs,
// the event panels, and the popups the map opens (rate-us, quit, level start, no more lives,
// daily and ladder rewards) with the back key closing them in turn.
class LevelScreenManager : public engine::Component {
  public:
    static inline LevelScreenManager* instance = nullptr;

    static constexpr int panelHeight = 2650;
    static constexpr float overflowDst = 500;
    static constexpr float overflowVel = 2000;
    static constexpr float menuFadeInDuration = 0.5f;
    static constexpr float panelsFadeInDuration = 0.25f;
    static constexpr float levelsFadeInDuration = 1.0f;
    // The limits of the road's y: the panel with level 1 rests at most this high, the panel with
    // the last level at least this low.
    static constexpr float kTopLimit = 1050;
    static constexpr float kBottomLimit = -1240;
    static constexpr float kMaxFlingVelocity = 5000;
    static constexpr size_t kFlingFrames = 6;
    // The fling of an arrow key.
    static constexpr float kKeyFlingVelocity = 3000;

    // Read when the map is created; the popups of this map read their own again.
    Level::LevelStartPopupParamFile levelStartPopupParamFile;
    LevelsScreenParamFile levelScreenParamFile;
    Lives::NoMoreLivesPopupParamFile noMoreLivesPopupParamFile;
    int32_t currLevel = 1;
    int32_t maxLevel = 0;

    // Set in the scene.
    engine::Template quitPopupPrefab, rateUsPopupPrefab, noMoreLivesPopupPrefab, levelStartPopupPrefab,
        dailyRewardPopupPrefab, ladderRewardPopupPrefab;
    engine::Ref<engine::Element> homePanel, popupCanvas;
    engine::Ref<engine::Element> livesTab, currency1Tab, currency2Tab;
    engine::Ref<engine::Element> levelsScrollTransform;
    engine::Ref<LevelsPanelManager> levelPanel1, levelPanel2;
    engine::Ref<engine::Element> leftEventsPanel, rightEventsPanel;
    engine::Ref<engine::Element> dailyRewardEventPanel, ladderRewardEventPanel, freeCoinsEventPanel;
    engine::Ref<engine::ui::Image> fadeInBackground;

    // The open popups; empty, or destroyed, when that popup is not open.
    engine::Ref<engine::Element> quitPopup, rateUsPopup, noMoreLivesPopup, levelStartPopup, dailyRewardPopup,
        ladderRewardPopup;

    // An event feature whose panel the map shows while the feature's module is present and
    // reports itself available; a feature without a module has no panel.
    struct EventFeature {
        std::function<bool()> present;
        std::function<void()> refresh;
        std::function<bool()> available;
        std::function<void()> claim;  // the free coins panel's button
    };
    EventFeature dailyRewardFeature, ladderRewardFeature, freeCoinsFeature;

    // What the champions entry at the end of the road opens; unset, the scene the level flow
    // chooses for the level after the last one.
    std::function<void()> openChampionsMode;

    // Scrolling state.
    engine::Ref<engine::Element> panel1Transform, panel2Transform;
    int32_t panel1InitLevel = 1, panel2InitLevel = 11;
    engine::Vec2 panel1Pos, panel2Pos;
    engine::Vec2 prevMousePos, mousePos, mouseTouchDownPos;  // screen pixels
    std::vector<float> flingDstCaches;
    std::vector<int64_t> flingTimeCaches;  // ticks of the frame clock
    float moveVel = 0;                     // units per second, never negative
    int moveDirection = 1;                 // +1 up, -1 down
    float moveScale = 0;                   // units per screen pixel; 0 takes the screen's
    float moveDesaccelerationForce = 5000;

    void InitPos();
    bool validPanelPositions();
    bool overflowTop();
    bool overflowBottom();

    void ShowLevelStartPopup(int32_t levelNumber);
    void ShowNoMoreLivesPopup();
    void ShowDailyRewardPopup();
    void showLadderRewardPopup();
    void ClaimFreeCoins();
    // The debug screens.
    void SettingsButtonPressed();
    void RefreshEventPanels();
    // The end of the road: the champions mode, played as the level after the last one.
    void ChampionsEntryPressed();

    // Whether the map ignores touches: a popup of its own is open or the home panel is hidden.
    bool Blocked() const;

    // How far the tabs and event panels come down under a notch, in canvas units.
    static float TopInset(engine::Runtime& runtime);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void MovePanels(float dy);
    void ReadPanelPositions();
    void RecyclePanels();
    void BackKey();
    void ShowRateUsIfDue();
    void PlaceTabs(float inset);
    void PlayEntrance();
    bool TouchStartsOnMap(engine::Vec2 screenPixel) const;
    engine::Element* OpenMapPopup(const engine::Template& popup);

    bool touchOwned_ = false;  // the press being followed began on the map
    bool started_ = false;
};

}  // namespace Vantor::LevelMap
