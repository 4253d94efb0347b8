/*
 * Loads the menu scene through the runtime and checks the map's debug button: it is active only
 * when the environment asset reads exactly "development", and pressing settings loads
 * "DebugScreen" only once that scene is registered. Open writes the asset first and loads the
 * scene second, so every load starts from the environment under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/module_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "scenes/menu_screen.h"
#include "screens/level_map/level_screen_manager.h"

namespace {

// The menu scene as the game builds it, without the modules behind it.
class MenuScene : public framework_test::ModuleTest {
  protected:
    MenuScene() {
        rt.AddSubsystem<engine::TweenSystem>(rt);
        engine::ui::CanvasSystem::Of(rt).SetScreen(1080, 1920);
        scenes::RegisterMenuScreen(rt);
    }
    engine::Element& Open(const std::string& environment) {
        Asset("Firebase/environment.json", environment);
        rt.LoadScene("MenuScreen");
        Frames(2);
        engine::Element* debug = rt.Find("MapDebugButton");
        EXPECT_NE(debug, nullptr);
        return *debug;
    }
};

TEST_F(MenuScene, TheDebugButtonIsThereOnlyInADevelopmentBuild) {
    struct Case {
        const char* environment;
        bool shown;
    };
    // The match is exact: a trailing newline, a capital letter or an empty file each leave the
    // button hidden.
    for (const Case& c : {Case{"development", true}, Case{"production", false}, Case{"development\n", false},
                          Case{"Development", false}, Case{"", false}}) {
        SCOPED_TRACE(std::string("\"") + c.environment + "\"");
        EXPECT_EQ(Open(c.environment).activeSelf(), c.shown);
    }
}

TEST_F(MenuScene, TheDebugButtonOpensTheDebugScreenWhenThereIsOne) {
    Open("development");
    auto* map = Vantor::LevelMap::LevelScreenManager::instance;
    ASSERT_NE(map, nullptr);
    map->SettingsButtonPressed();  // no debug screen in this build: nothing happens
    Frames(1);
    EXPECT_EQ(rt.activeScene().name(), "MenuScreen");
    // An empty builder is enough here, because the test looks only at the active scene's name.
    rt.RegisterScene("DebugScreen", [](engine::Scene&) {});
    map->SettingsButtonPressed();
    Frames(1);
    EXPECT_EQ(rt.activeScene().name(), "DebugScreen");
}

}  // namespace
