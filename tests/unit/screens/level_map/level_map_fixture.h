#pragma once

#include <functional>
#include <string>

#include "economy/lives/lives_action_manager.h"
#include "economy/lives/lives_manager.h"
#include "levels/levels_fixture.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/build.h"
#include "platform/ui/canvas.h"
#include "scenes/menu_screen.h"
#include "screens/level_map/home_screen_manager.h"
#include "screens/level_map/level_screen_manager.h"
#include "screens/popups/popup_template.h"

namespace level_map_test {

using engine::Element;
using Vantor::LevelMap::LevelScreenManager;
using Vantor::LevelMap::LevelsPanelManager;

// "maxLevels" levels, none with settings of their own; stars when asked.
inline std::string LevelsParams(int maxLevels, bool stars = false) {
    return R"({"maxLevels": )" + std::to_string(maxLevels) + R"(, "hasStars": )" +
           (stars ? "true" : "false") + R"(, "starsParamId": "stars", "totalStars": 3, "levels": []})";
}

// The map as the menu scene builds it (both road panels, the home panel over a background that
// takes touches, a popup layer), on a 1080 x 1920 screen, with the level modules.
class LevelMapTest : public levels_test::LevelsTest {
  protected:
    LevelMapTest() : tweens(rt.AddSubsystem<engine::TweenSystem>()), ui(engine::ui::CanvasSystem::Of(rt)) {
        ui.SetScreen(1080, 1920);
    }

    // A popup that just closes through its transition.
    static engine::Template TestPopup(const char* name) {
        return PopupTemplate(name, {.panelSize = {600, 400}});
    }

    void StartLevels(int maxLevels, int currLevel, bool stars = false) {
        Asset("Vantor/levels_screen_params.json", R"({"livesTabPosition": 1, "currency1TabPosition": 3,
            "currency2TabPosition": 0, "currency1Id": "currency_coin", "completedRoadColorR": 0.9,
            "completedRoadColorG": 0.7, "completedRoadColorB": 0.2})");
        // The level buttons' number styles.
        ASSERT_TRUE(
            engine::WriteFile(folders.Resources() / "Vantor/Resources/FontStyleParams.json", R"({"fonts": [
            {"id": "screen.titlescreen.levelbutton.unlocked", "font": "DejaVuSans-Bold", "size": 56, "color": "#FFFFFFFF"},
            {"id": "screen.titlescreen.levelbutton.current", "font": "DejaVuSans-Bold", "size": 64, "color": "#4A3426FF"}]})"));
        StartEconomy();
        StartData(LevelsParams(maxLevels, stars));
        StartActions();
        data->CurrLevel = currLevel;
    }

    // `before` finishes the map's set-up before its first frame.
    LevelScreenManager& BuildMap(const std::function<void(LevelScreenManager&)>& before = {}) {
        Element& canvas = engine::ui::BuildCanvas(rt, "MenuCanvas");
        popups = &engine::ui::BuildCanvas(rt, "PopupCanvas").element();
        popups->GetComponent<engine::ui::Canvas>()->SetSorting("Default", 10);
        auto home = engine::ui::Build(canvas, "HomePanel").Stretch();
        home.Child("MapBackground").Stretch().Image("");
        auto scroll = home.Child("LevelsScroll").Stretch();
        map = &canvas.AddComponent<LevelScreenManager>();
        map->homePanel = &home.element();
        map->popupCanvas = popups;
        map->levelsScrollTransform = &scroll.element();
        map->levelPanel1 = &scenes::BuildRoadPanel(rt, scroll.element(), "LevelPanel1");
        map->levelPanel2 = &scenes::BuildRoadPanel(rt, scroll.element(), "LevelPanel2");
        map->quitPopupPrefab = TestPopup("QuitPopup");
        map->levelStartPopupPrefab = TestPopup("LevelStartPopup");
        map->noMoreLivesPopupPrefab = TestPopup("NoMoreLivesPopup");
        home.Add<Vantor::LevelMap::HomeScreenManager>()
            .Get<Vantor::LevelMap::HomeScreenManager>()
            .levelScreenManager = map;
        homePanel = &home.element();
        if (before) before(*map);
        Frames(1);  // the map's first frame
        return *map;
    }

    LevelsPanelManager& Panel(int i) const { return i == 1 ? *map->levelPanel1 : *map->levelPanel2; }
    float PanelY(int i) const { return Panel(i).element().rect().anchoredPosition.y; }
    // The panel whose first level is `level`, if either is.
    LevelsPanelManager* PanelStarting(int level) const {
        for (int i : {1, 2})
            if (Panel(i).startingLevel() == level && Panel(i).element().activeSelf()) return &Panel(i);
        return nullptr;
    }
    Element* Button(int level) const { return rt.Find("LevelButton " + std::to_string(level)); }

    // A finger dragging up (positive) or down by these pixels per frame, then lifted.
    void Drag(std::initializer_list<float> steps, float x = 540, float y = 700) {
        auto& input = rt.Get<engine::Input>();
        input.InjectPointerDown({x, y});
        Frames(1);
        for (float dy : steps) {
            y += dy;
            input.InjectPointerMove({x, y});
            Frames(1);
        }
        input.InjectPointerUp({x, y});
        Frames(1);
    }
    void Press(engine::Key key) {
        rt.Get<engine::Input>().InjectKeyPress(key);
        Frames(2);
    }

    engine::TweenSystem& tweens;
    engine::ui::CanvasSystem& ui;
    LevelScreenManager* map = nullptr;
    Element* popups = nullptr;
    Element* homePanel = nullptr;
};

}  // namespace level_map_test
