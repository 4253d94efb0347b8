/*
 * Runs the level map: it places two road panels around the player's level, scrolls them by touch
 * or key, and opens and closes the map's popups. Start reads the progress, lays out the road and
 * tabs, then plays the entrance, which needs their final positions. After that Update moves both
 * panels together and lets one of them leapfrog the other to show the next or previous ten levels.
 * The panels' anchored positions are the real state; panel1Pos and panel2Pos are copies, to be
 * read again after a move. An open popup or a hidden home panel stops drags and flings.
 */
#include "screens/level_map/level_screen_manager.h"

#include <algorithm>
#include <cmath>

#include "framework/scene_flow/orvello_scene_manager.h"
#include "framework/time/server_time_manager.h"
#include "levels/level_actions_manager.h"
#include "levels/level_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/ui_tweens.h"
#include "popups/quit/quit_popup_manager.h"
#include "presentation/analytics/firebase_analytics_manager.h"
#include "screens/level_map/road_layout.h"
#include "screens/navigation/currency_panel_manager.h"
#include "screens/popups/popup_template.h"
#include "screens/popups/popup_transition.h"
#include "screens/rate_us/rate_us_manager.h"
#include "screens/rate_us/rate_us_popup_manager.h"

namespace Vantor::LevelMap {

using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

constexpr const char* kDebugScene = "DebugScreen";

// A popup counts as closed as soon as its destruction is pending, so the map can be scrolled again
// without waiting for the element to go.
bool Open(const engine::Ref<Element>& popup) {
    return popup && !popup->destroyPending();
}

// Closes a popup by its own close action, else through its transition.
template <class Manager>
void ClosePopup(Element& popup, void (Manager::*close)()) {
    // The close action comes in as a member pointer because the managers name theirs differently.
    // With neither a manager nor a transition in the popup, nothing happens and it stays open.
    if (auto* manager = popup.GetComponentInChildren<Manager>(true))
        (manager->*close)();
    else if (auto* transition = popup.GetComponentInChildren<PopupTransition>(true))
        transition->ClosePopup();
}

void CloseThroughTransition(Element& popup) {
    if (auto* transition = popup.GetComponentInChildren<PopupTransition>(true)) transition->ClosePopup();
}

}  // namespace

// The safe area's y counts from the bottom of the screen, so what is left above it is height - y -
// safe height. On a screen 1000 by 2000 pixels with a safe area from y 50 and 1850 high, that is
// 100 pixels, which becomes a tenth of kCanvasWidth.
float LevelScreenManager::TopInset(engine::Runtime& runtime) {
    const auto& canvas = ui::CanvasSystem::Of(runtime);
    const auto& screen = canvas.screen();
    const engine::Rect safe = canvas.SafeAreaPixels();
    return (static_cast<float>(screen.height) - safe.y - safe.height) * ui::kCanvasWidth /
           static_cast<float>(screen.width);
}

// The first map to wake holds the instance. The parameters are read here because Start needs the
// tab positions and the road's settings.
void LevelScreenManager::Awake() {
    if (!instance) instance = this;
    levelStartPopupParamFile = Level::ReadLevelStartPopupParams();
    levelScreenParamFile = ReadLevelsScreenParams();
    noMoreLivesPopupParamFile = Lives::ReadNoMoreLivesPopupParams();
}

// Only the holder clears the pointer, so destroying a second map leaves the first one reachable.
void LevelScreenManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelScreenManager::OnEnable() {
    // The first time, Start does it, once the scene has set the panels.
    if (started_) RefreshEventPanels();
}

// The steps depend on each other: InitPos needs currLevel and maxLevel, and PlayEntrance takes the
// positions it finds as the ends of its tweens, so the inset and the tabs must be settled before
// it.
void LevelScreenManager::Start() {
    if (levelPanel1) panel1Transform = &levelPanel1->element();
    if (levelPanel2) panel2Transform = &levelPanel2->element();
    // A positive scale set beforehand is kept; otherwise one screen pixel of drag becomes one
    // pixel's worth of canvas units, and the road stays under the finger.
    if (moveScale <= 0) moveScale = 1 / ui::CanvasSystem::Of(runtime()).pixelsPerUnit();
    if (homePanel) {
        // A drag on the map is the road's: the level button under the finger must not click.
        auto* trigger = homePanel->GetComponent<ui::PointerTrigger>();
        if (!trigger) trigger = &homePanel->AddComponent<ui::PointerTrigger>();
        trigger->Listen(trigger->onBeginDrag, [](const ui::PointerEvent&) {});
    }

    // 1. Where the player is, and the road around it.
    if (auto* levels = Level::LevelActionsManager::instance)
        currLevel = levels->getCurrLevel();
    else if (auto* data = Level::LevelManager::instance)
        currLevel = data->CurrLevel;
    if (auto* data = Level::LevelManager::instance) maxLevel = data->DefaultParams.maxLevels;
    panel1Pos = panel2Pos = {};
    InitPos();

    RefreshEventPanels();
    // 2. A rating request that is due.
    ShowRateUsIfDue();

    // 3. The notch: the event columns and the tabs come down below all of it (a quarter of it
    // would leave the tabs' counters under a notch).
    const float inset = TopInset(runtime());
    for (auto* column : {leftEventsPanel.get(), rightEventsPanel.get()}) {
        if (!column) continue;
        Vec2 top = ui::OffsetMax(column->rect());
        ui::SetOffsetMax(column->rect(), {top.x, top.y - inset});
    }

    // 4. Tabs, 5. the entrance.
    PlaceTabs(inset);
    PlayEntrance();
    // Set last: from here on, enabling the map again refreshes the event panels through OnEnable.
    started_ = true;
}

// The popup is kept in rateUsPopup so that Blocked holds back touches and BackKey can close it.
// The service is told of the request after the popup has been opened.
void LevelScreenManager::ShowRateUsIfDue() {
    auto* rate = RateUs::RateUsActionManager::instance;
    if (!rate || !rate->IsAppRateAvailable() || rate->IsAppRated() || !rateUsPopupPrefab.build) return;
    rateUsPopup = OpenMapPopup(rateUsPopupPrefab);
    Firebase::FirebaseAnalyticsManager::Log("rate_us_shown");
    rate->RequestRatePopup();
}

// TabX turns the configured position into an x, or into nothing, which hides the tab and skips its
// currency setup.
void LevelScreenManager::PlaceTabs(float inset) {
    struct Tab {
        Element* element;
        TabPosition position;
        const std::string* currencyId;  // none for the lives tab
    };
    const Tab tabs[] = {
        {livesTab.get(), levelScreenParamFile.livesTabPosition, nullptr},
        {currency1Tab.get(), levelScreenParamFile.currency1TabPosition, &levelScreenParamFile.currency1Id},
        {currency2Tab.get(), levelScreenParamFile.currency2TabPosition, &levelScreenParamFile.currency2Id}};
    for (const Tab& tab : tabs) {
        if (!tab.element) continue;
        const auto x = TabX(tab.position);
        tab.element->SetActive(x.has_value());
        if (!x) continue;
        Vec2& at = tab.element->rect().anchoredPosition;
        // The inset is taken from the y the tab already has, so a second call would lower the tabs
        // twice; Start makes the one call.
        at = {*x, at.y - inset};
        if (tab.currencyId)
            if (auto* panel = tab.element->GetComponent<Navigation::CurrencyPanelManager>())
                panel->Init(*tab.currencyId);
    }
}

// Each tween starts from a displaced position and ends at the one the layout gave, which is read
// just before it is overwritten.
void LevelScreenManager::PlayEntrance() {
    if (Element* fade = fadeInBackground ? &fadeInBackground->element() : nullptr) {
        fade->SetActive(true);
        // The callback holds a Ref instead of the raw pointer, since the element may be gone when
        // the fade ends. Switching it off keeps the faded image from lying over the map.
        ui::DoFade(*fadeInBackground, 0, levelsFadeInDuration).OnComplete([ref = engine::Ref<Element>(fade)] {
            if (ref) ref->SetActive(false);
        });
    }
    for (auto* tab : {livesTab.get(), currency1Tab.get(), currency2Tab.get()}) {
        // Hidden tabs keep their place; PlaceTabs has already decided which ones show.
        if (!tab || !tab->activeSelf()) continue;
        const float y = tab->rect().anchoredPosition.y;
        tab->rect().anchoredPosition.y = 128;
        engine::DoAnchorPosY(*tab, y, menuFadeInDuration).SetEase(engine::Ease::OutCubic);
    }
    // The event panels slide in from the sides, one after the other.
    auto slideIn = [this](Element* column, float from) {
        if (!column || !column->parent()) return;
        Element& parent = *column->parent();
        // Backwards, because SetParent takes the child out of the column and would shift the
        // indices of those after it. The index also sets the delay: child 0 starts after 0.5 s,
        // child 1 after 0.75 s, child 2 after 1 s.
        for (size_t i = column->childCount(); i-- > 0;) {
            Element& child = *column->child(i);
            // Both placements must be read before SetParent, while the child still stands where
            // the column put it.
            auto placed = ui::CanvasSystem::Of(runtime()).PlacementOf(child);
            auto parentPlacement = ui::CanvasSystem::Of(runtime()).PlacementOf(parent);
            child.SetParent(parent);
            if (placed && parentPlacement) {
                // Keep its place on screen: its centre in the new parent's frame.
                if (auto inverse = parentPlacement->toCanvas.Inverse()) {
                    const Vec2 centre = inverse->Apply(placed->Center());
                    auto& rect = child.rect();
                    rect.anchorMin = rect.anchorMax = {0, 0};
                    rect.pivot = {0.5f, 0.5f};
                    // With both anchors at the parent's lower corner, the anchored position counts
                    // from that corner, hence the subtraction of the rect's minimum.
                    rect.anchoredPosition = centre - parentPlacement->rect.min();
                }
            }
            // Read after the change of frame above, so the tween ends at the x that belongs to the
            // new parent.
            const float x = child.rect().anchoredPosition.x;
            child.rect().anchoredPosition.x = from;
            engine::DoAnchorPosX(child, x, panelsFadeInDuration)
                .SetDelay(menuFadeInDuration + panelsFadeInDuration * static_cast<float>(i))
                .SetEase(engine::Ease::OutCubic);
        }
    };
    slideIn(leftEventsPanel.get(), -128);
    slideIn(rightEventsPanel.get(), 1208);
    if (Element* road = levelsScrollTransform.get()) {
        const float y = road->rect().anchoredPosition.y;
        // The road starts 500 units up and settles. Scrolling writes the panels' positions, not
        // this element's, so the tween does not overwrite a drag made meanwhile.
        road->rect().anchoredPosition.y = y + 500;
        engine::DoAnchorPosY(*road, y, levelsFadeInDuration).SetEase(engine::Ease::OutCubic);
    }
}

// Panel 1 takes the ten levels chosen from the current one, and panel 2 the ten above, or the ten
// below when the road ends first. Both are then shifted to bring the current level into view.
void LevelScreenManager::InitPos() {
    LevelsPanelManager* first = levelPanel1.get();
    LevelsPanelManager* second = levelPanel2.get();
    if (!first || !second) return;
    Element& p1 = first->element();
    Element& p2 = second->element();
    p1.rect().anchoredPosition = {0, 0};
    p2.rect().anchoredPosition = {0, kPanelHeight};

    // Level 23 gives base 20 and a panel from 21. Level 20 also gives base 20, so panel 1 starts
    // one level above it; if the road ends at 20, that panel would be empty and 11 is taken
    // instead.
    const int32_t base = currLevel / kButtonsPerPanel * kButtonsPerPanel;
    panel1InitLevel = base + 1;
    const bool pastLastTen = panel1InitLevel > maxLevel;
    if (pastLastTen) panel1InitLevel = base - 9;
    panel1InitLevel = std::max(1, panel1InitLevel);  // a map of ten levels or fewer
    panel2InitLevel = panel1InitLevel + kButtonsPerPanel;
    // With 25 levels and panel 1 at 21, panel 2 would start at 31, so it takes 11 and goes one
    // panel height below.
    if (panel2InitLevel > maxLevel) {
        panel2InitLevel = panel1InitLevel - kButtonsPerPanel;
        p2.rect().anchoredPosition = {0, -kPanelHeight};
    }
    first->Init(currLevel, panel1InitLevel, maxLevel, levelScreenParamFile);
    // A map of ten levels or fewer has no second panel.
    p2.SetActive(panel2InitLevel >= 1);
    if (panel2InitLevel >= 1) second->Init(currLevel, panel2InitLevel, maxLevel, levelScreenParamFile);

    float shift = kLevelShift[static_cast<size_t>(currLevel % kButtonsPerPanel)];
    if (pastLastTen) {
        // The last ten levels were put in panel 1 instead of the ten after the current one: bring
        // the current level (or the end of the road, once every level is done) into view.
        const int32_t focus =
            std::clamp(std::min(currLevel, maxLevel) - panel1InitLevel, 0, kButtonsPerPanel - 1);
        // With 20 levels and the player at 20 or 21, focus is 20 - 11 = 9, the panel's last
        // button. The clamp keeps the road within its resting limits, so it does not spring away
        // on the first frame.
        shift = std::clamp(kCurrentSpotY - kButtonPositions[static_cast<size_t>(focus)].y, kBottomLimit,
                           kTopLimit);
    }
    MovePanels(shift);
    ReadPanelPositions();
}

// Both panels get the same step, hidden or not, which keeps them one panel height apart.
void LevelScreenManager::MovePanels(float dy) {
    for (auto* panel : {levelPanel1.get(), levelPanel2.get()})
        if (panel) panel->element().rect().anchoredPosition.y += dy;
}

void LevelScreenManager::ReadPanelPositions() {
    if (levelPanel1) panel1Pos = levelPanel1->element().rect().anchoredPosition;
    if (levelPanel2) panel2Pos = levelPanel2->element().rect().anchoredPosition;
}

// True past the resting limit, where the spring sets in; validPanelPositions has the wider limit
// that stops a drag.
bool LevelScreenManager::overflowTop() {
    ReadPanelPositions();
    if (panel1InitLevel <= 1 && panel1Pos.y > kTopLimit) return true;
    // The active check matters on a road with one panel: the hidden panel's first level is -9,
    // which would pass for the start of the road.
    return levelPanel2 && levelPanel2->element().activeSelf() && panel2InitLevel <= 1 &&
           panel2Pos.y > kTopLimit;
}

// A panel holds the end of the road when its first level + 9 reaches maxLevel: with 25 levels, the
// panel that starts at 21.
bool LevelScreenManager::overflowBottom() {
    ReadPanelPositions();
    if (panel1InitLevel + 9 >= maxLevel && panel1Pos.y < kBottomLimit) return true;
    return levelPanel2 && levelPanel2->element().activeSelf() && panel2InitLevel + 9 >= maxLevel &&
           panel2Pos.y < kBottomLimit;
}

// The road may be pulled overflowDst past its resting limits, so up to y 1550 at the start and
// down to -1740 at the end. Between the two ends nothing limits it.
bool LevelScreenManager::validPanelPositions() {
    ReadPanelPositions();
    const bool second = levelPanel2 && levelPanel2->element().activeSelf();
    if (panel1InitLevel <= 1 && panel1Pos.y > kTopLimit + overflowDst) return false;
    if (second && panel2InitLevel <= 1 && panel2Pos.y > kTopLimit + overflowDst) return false;
    if (panel1InitLevel + 9 >= maxLevel && panel1Pos.y < kBottomLimit - overflowDst) return false;
    if (second && panel2InitLevel + 9 >= maxLevel && panel2Pos.y < kBottomLimit - overflowDst) return false;
    return true;
}

bool LevelScreenManager::Blocked() const {
    for (const auto* popup : {&quitPopup, &rateUsPopup, &noMoreLivesPopup, &levelStartPopup,
                              &dailyRewardPopup, &ladderRewardPopup})
        if (Open(*popup)) return true;
    return !homePanel || !homePanel->activeInHierarchy();
}

// The hit must be the home panel or something inside it, so a touch on an element lying over the
// map does not scroll the road.
bool LevelScreenManager::TouchStartsOnMap(Vec2 screenPixel) const {
    if (!homePanel) return false;
    Element* hit = ui::CanvasSystem::Of(runtime()).Raycast(screenPixel);
    return hit && (hit == homePanel.get() || hit->IsDescendantOf(*homePanel));
}

// The order within a frame matters: input sets the speed, the spring and the fling move the
// panels, and recycling then works on their final positions. The spring and the back key also run
// while the map is blocked.
void LevelScreenManager::Update(float dt) {
    auto* input = runtime().TryGet<engine::Input>();
    // 1. Where things are.
    ReadPanelPositions();
    if (input) mousePos = input->PointerPosition();
    const bool blocked = Blocked();
    const bool pressed = input && input->PointerPressed();
    const bool held = input && input->PointerHeld();
    const bool released = input && input->PointerReleased();

    if (blocked) {
        moveVel = 0;
    } else {
        // 2. A new touch.
        if (pressed) {
            mouseTouchDownPos = prevMousePos = mousePos;
            // Decided once, at the press: a finger that slides onto the map later does not move
            // the road, and one that leaves the map keeps dragging it.
            touchOwned_ = TouchStartsOnMap(mousePos);
            flingDstCaches.clear();
            flingTimeCaches.clear();
        } else if (held && touchOwned_) {
            // 3. Dragging: the road follows the finger, and stops at the hard limits.
            moveVel = 0;
            const float d = moveScale * (mousePos.y - prevMousePos.y);
            flingDstCaches.push_back(d);
            // Unscaled time, so the fling's speed does not change with the game's time scale.
            flingTimeCaches.push_back(static_cast<int64_t>(
                std::llround(runtime().clock().unscaledTime * engine::ticks::kPerSecond)));
            MovePanels(d);
            // A step past the hard limit is taken back whole, not shortened to fit.
            if (!validPanelPositions()) MovePanels(-d);
        }
        // 4. Letting go: a fling from the speed of the last frames.
        if (released && touchOwned_) {
            moveVel = 0;
            // A speed needs two samples for a span of time; a shorter touch ends without a fling.
            if (flingDstCaches.size() >= 2) {
                const size_t from = flingDstCaches.size() - std::min(kFlingFrames, flingDstCaches.size());
                float sum = 0;
                for (size_t i = from; i < flingDstCaches.size(); ++i) sum += flingDstCaches[i];
                const double seconds = static_cast<double>(flingTimeCaches.back() - flingTimeCaches[from]) /
                                       engine::ticks::kPerSecond;
                // The direction comes from the whole touch, from press to release, while the speed
                // comes from its last six frames at most.
                moveDirection = mousePos.y > mouseTouchDownPos.y ? 1 : -1;
                // 120 units in 0.05 s give 2400 units per second; 400 in the same time give 8000,
                // cut to 5000 below. Samples with the same time stamp would divide by zero, so any
                // movement then counts as the top speed.
                const float speed = seconds > 0 ? std::fabs(sum / static_cast<float>(seconds))
                                                : (sum != 0 ? kMaxFlingVelocity : 0.f);
                moveVel = std::min(speed, kMaxFlingVelocity);
            }
            flingDstCaches.clear();
            flingTimeCaches.clear();
            touchOwned_ = false;
        }
        // On a computer the arrow keys fling the road too: up the road, or back down it.
        if (input && !(held && touchOwned_)) {
            const bool up = input->GetKeyDown(engine::Key::Up), down = input->GetKeyDown(engine::Key::Down);
            // Both keys at once cancel out. Up moves the panels down, which brings higher levels
            // into view. At the default slowing of 5000, a key press carries the road about 900
            // units.
            if (up != down) {
                moveVel = kKeyFlingVelocity;
                moveDirection = up ? -1 : 1;
            }
        }
    }

    // 5. The spring back at the ends, landing on the limit.
    if (!(held && touchOwned_) && moveVel == 0) {
        ReadPanelPositions();
        // The step is capped at what is left to the limit, so the road lands on it without
        // swinging past. At y 1100 and 60 frames a second it moves about 33 units, then the
        // remaining 17.
        if (overflowTop()) {
            const float over =
                std::max(panel1InitLevel <= 1 ? panel1Pos.y : panel2Pos.y, kTopLimit) - kTopLimit;
            MovePanels(-std::min(overflowVel * dt, over));
        } else if (overflowBottom()) {
            const float lastY = panel1InitLevel + 9 >= maxLevel ? panel1Pos.y : panel2Pos.y;
            MovePanels(std::min(overflowVel * dt, kBottomLimit - lastY));
        }
    }

    // 6. The fling, slowing down.
    if (!blocked && moveVel > 0) {
        const float d = moveVel * dt * static_cast<float>(moveDirection);
        MovePanels(d);
        if (!validPanelPositions()) {
            MovePanels(-d);
            // Stopping here hands the road to the spring, which starts on the next frame.
            moveVel = 0;
        }
        moveVel -= moveDesaccelerationForce * dt;
        // The speed must end at exactly 0, since the spring waits for moveVel == 0.
        if (moveVel <= 0) moveVel = 0;
    }

    // 7. Recycling, 8. the back key, 9. the pointer for the next frame.
    RecyclePanels();
    if (input && (input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::Backspace)))
        BackKey();
    // Stored last, and while blocked too, so the next drag step measures one frame of movement.
    prevMousePos = mousePos;
}

// Whichever panel is lower or higher serves as the fixed one, and the other jumps to its far side
// and is redrawn with the neighbouring ten levels. After a jump the order of the two y values is
// reversed, so the same test fails on the next frame and the panels do not flip back and forth.
void LevelScreenManager::RecyclePanels() {
    LevelsPanelManager* first = levelPanel1.get();
    LevelsPanelManager* second = levelPanel2.get();
    if (!first || !second || !second->element().activeSelf()) return;
    ReadPanelPositions();
    Element& p1 = first->element();
    Element& p2 = second->element();
    const float y1 = panel1Pos.y, y2 = panel2Pos.y;
    // Panel 1 is the lower one and has risen above 0, so the space below it needs filling. From
    // level 11 on there are ten lower levels to show; with panel 1 at 21, panel 2 gets 11.
    if (y1 > 0 && y1 < y2 && panel1InitLevel >= 11) {
        p2.rect().anchoredPosition.y = y1 - kPanelHeight;
        panel2InitLevel = panel1InitLevel - kButtonsPerPanel;
        second->Init(currLevel, panel2InitLevel, maxLevel, levelScreenParamFile);
    } else if (y1 < 0 && y1 > y2 && panel1InitLevel + 9 < maxLevel) {
        // The opposite case: panel 1 is the upper one and has sunk below 0, so the next ten go
        // above it, provided the road goes on past its last level.
        p2.rect().anchoredPosition.y = y1 + kPanelHeight;
        panel2InitLevel = panel1InitLevel + kButtonsPerPanel;
        second->Init(currLevel, panel2InitLevel, maxLevel, levelScreenParamFile);
    } else if (y2 > 0 && y2 < y1 && panel2InitLevel >= 11) {
        p1.rect().anchoredPosition.y = y2 - kPanelHeight;
        panel1InitLevel = panel2InitLevel - kButtonsPerPanel;
        first->Init(currLevel, panel1InitLevel, maxLevel, levelScreenParamFile);
    } else if (y2 < 0 && y2 > y1 && panel2InitLevel + 9 < maxLevel) {
        p1.rect().anchoredPosition.y = y2 + kPanelHeight;
        panel1InitLevel = panel2InitLevel + kButtonsPerPanel;
        first->Init(currLevel, panel1InitLevel, maxLevel, levelScreenParamFile);
    }
    ReadPanelPositions();
}

// One press closes one popup, the first found open in this order; the quit popup opens only when
// none of them is.
void LevelScreenManager::BackKey() {
    if (Open(quitPopup)) {
        ClosePopup(*quitPopup, &QuitPopupManager::CloseButtonPressed);
    } else if (Open(rateUsPopup)) {
        ClosePopup(*rateUsPopup, &RateUs::RateUsPopupManager::CancelButtonPressed);
    } else if (Open(noMoreLivesPopup)) {
        ClosePopup(*noMoreLivesPopup, &Lives::NoMoreLivesPopupManager::CloseButtonPressed);
    } else if (Open(levelStartPopup)) {
        ClosePopup(*levelStartPopup, &Level::LevelStartPopupManager::CloseButtonPressed);
    } else if (Open(dailyRewardPopup)) {
        CloseThroughTransition(*dailyRewardPopup);
    } else if (Open(ladderRewardPopup)) {
        CloseThroughTransition(*ladderRewardPopup);
    } else if (quitPopupPrefab.build) {
        quitPopup = OpenMapPopup(quitPopupPrefab);
    }
}

// Null without a template or a canvas. Callers store the result in the popup's Ref, so a popup
// that could not open does not block the map.
Element* LevelScreenManager::OpenMapPopup(const engine::Template& popup) {
    if (!popup.build || !popupCanvas) return nullptr;
    return &OpenPopup(popup, *popupCanvas);
}

void LevelScreenManager::ShowLevelStartPopup(int32_t levelNumber) {
    levelStartPopup = OpenMapPopup(levelStartPopupPrefab);
    if (!levelStartPopup) return;
    if (auto* popup = levelStartPopup->GetComponentInChildren<Level::LevelStartPopupManager>(true))
        popup->Init(levelNumber);
}

void LevelScreenManager::ShowNoMoreLivesPopup() {
    noMoreLivesPopup = OpenMapPopup(noMoreLivesPopupPrefab);
    if (!noMoreLivesPopup) return;
    if (auto* popup = noMoreLivesPopup->GetComponentInChildren<Lives::NoMoreLivesPopupManager>(true))
        popup->Init();
}

void LevelScreenManager::ShowDailyRewardPopup() {
    dailyRewardPopup = OpenMapPopup(dailyRewardPopupPrefab);
}

void LevelScreenManager::showLadderRewardPopup() {
    ladderRewardPopup = OpenMapPopup(ladderRewardPopupPrefab);
}

void LevelScreenManager::ClaimFreeCoins() {
    if (freeCoinsFeature.claim) freeCoinsFeature.claim();
}

// Does nothing where the debug scene is not among the scenes.
void LevelScreenManager::SettingsButtonPressed() {
    if (runtime().HasScene(kDebugScene)) runtime().LoadScene(kDebugScene);
}

// A panel shows only when its feature is present and available and the server time is known.
// Refreshing comes before the question of availability, so the answer reflects the new state, and
// it runs without server time too.
void LevelScreenManager::RefreshEventPanels() {
    auto* serverTime = Time::ServerTimeManager::instance;
    const bool networkTime = serverTime && serverTime->ServerTimeAvailable();
    struct Slot {
        EventFeature* feature;
        Element* panel;
    };
    // The ladder first, as the features refresh in that order.
    const Slot slots[] = {{&ladderRewardFeature, ladderRewardEventPanel.get()},
                          {&dailyRewardFeature, dailyRewardEventPanel.get()},
                          {&freeCoinsFeature, freeCoinsEventPanel.get()}};
    for (const Slot& slot : slots) {
        // An unset function counts as a missing feature; calling an empty std::function would
        // throw.
        const bool present = slot.feature->present && slot.feature->present();
        if (present && slot.feature->refresh) slot.feature->refresh();
        const bool show = present && slot.feature->available && slot.feature->available() && networkTime;
        if (slot.panel) slot.panel->SetActive(show);
    }
}

void LevelScreenManager::ChampionsEntryPressed() {
    if (Blocked()) return;
    // The champions mode is played as the level after the last one.
    if (auto* levels = Level::LevelActionsManager::instance) levels->SetSelectedLevel(levels->getCurrLevel());
    // The level is selected before either way of opening, so it is in place when the next screen
    // starts.
    if (openChampionsMode)
        openChampionsMode();
    else
        OrvelloSceneManager::LoadNextLevelAsync();
}

}  // namespace Vantor::LevelMap
