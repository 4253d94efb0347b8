/*
 * Checks the start-up of the game without playing it: the order of its module lists, the layout
 * numbers of the loading and loaded screens, and the lookup of tip texts. The module lists are
 * built on bare elements and handed to the validator. The layouts come from static functions of
 * the screen's height over its width, so they need no runtime, while the text lookup reads a small
 * table set directly on the screen.
 */
#include <gtest/gtest.h>

#include "framework/module/module_lists.h"
#include "framework/module/vantor_modules_loader.h"
#include "framework/scene_flow/loaded_screen_manager.h"
#include "framework/scene_flow/loading_screen_manager.h"
#include "scenes/module_lists.h"
#include "support/runtime_fixture.h"

namespace {

using Vantor::LoadingScreenManager;

class StartupScreens : public testing_support::RuntimeTest {};

TEST_F(StartupScreens, TheGamesModuleListsKeepTheStartUpOrder) {
    engine::Element& modules = rt.CreateElement("Modules", false);
    auto& loader = rt.CreateElement("Loader", false).AddComponent<Vantor::VantorModulesLoader>();
    scenes::BuildModules(modules, loader);
    EXPECT_TRUE(Vantor::ValidateModuleLists(loader).empty());
    EXPECT_FALSE(rt.log().Contains("out of order"));
}

TEST(StartupLayouts, FollowTheScreenShape) {
    struct Case {
        int width, height;
        float scale, logoY, loadingTextY, barY, tipsY, buttonY;
    };
    for (const Case& c : {Case{1080, 1920, 1, -370, 328, 204, 177, 139}, Case{1080, 1800, 0.9f, -270, 296, 181, 160, 129},
                          Case{1200, 1800, 0.75f, -270, 269, 169, 155, 129}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The three cases give ratios of about 1.78, 1.67 and 1.5; both screens have to pick the
        // same scale for a ratio.
        const float r = float(c.height) / float(c.width);
        const auto loading = LoadingScreenManager::LayoutFor(r);
        EXPECT_FLOAT_EQ(loading.scale, c.scale);
        EXPECT_FLOAT_EQ(loading.logoY, c.logoY);
        EXPECT_FLOAT_EQ(loading.loadingTextY, c.loadingTextY);
        EXPECT_FLOAT_EQ(loading.barY, c.barY);
        EXPECT_FLOAT_EQ(loading.tipsY, c.tipsY);
        const auto loaded = Vantor::LoadedScreenManager::LayoutFor(r);
        EXPECT_FLOAT_EQ(loaded.scale, c.scale);
        EXPECT_FLOAT_EQ(loaded.buttonY, c.buttonY);
    }
}

TEST_F(StartupScreens, TipTextsFallBackToEnglishAndUseTheLastMatchingColumn) {
    auto& screen = rt.CreateElement("Screen", false).AddComponent<LoadingScreenManager>();
    // The first row names the languages. Spanish stands in columns 2 and 3, so loadingtext.1 gives
    // "Buenas" from column 3. The first loadingtext.2 row has no Spanish cell and gives its
    // English one, even though a later row with the same key has "Segunda".
    screen.csvData = {{"code", "English", "Spanish", "Spanish"},
                      {"loadingtext.1", "Hello", "Hola", "Buenas"},
                      {"loadingtext.2", "Only English"},
                      {"loadingtext.2", "Second row", "Segunda"}};
    screen.currLanguage = "Spanish";
    struct Case {
        const char* key;
        std::optional<std::string> text;
    };
    for (const Case& c : {Case{"loadingtext.1", "Buenas"}, Case{"loadingtext.2", "Only English"},
                          Case{"loadingtext.9", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(screen.GetText(c.key), c.text);
    }
    EXPECT_EQ(screen.GetText("loadingtext.1", "code"), std::nullopt);  // column 0 is never a language
    // The fallback to English covers a missing cell, not a language the header lacks.
    EXPECT_EQ(screen.GetText("loadingtext.1", "French"), std::nullopt);
}

}  // namespace
