/*
 * Checks that the scene loader turns a base scene name into the variant named by the style file in
 * the streaming assets. The fixture registers both variants as scenes with a bare root, so the
 * tests judge only the name chosen and the moment of activation, read from the runtime's active
 * scene.
 */
#include <gtest/gtest.h>

#include "framework/module_fixture.h"
#include "framework/scene_flow/vantor_scene_loader.h"

namespace {

class SceneLoader : public framework_test::ModuleTest {
protected:
    SceneLoader() {
        for (const char* name : {"MenuScreen_Papercut", "MenuScreen_Irregular"})
            rt.RegisterScene(name, [](engine::Scene& s) { s.CreateRoot("Root"); });
    }
};

TEST_F(SceneLoader, OpensTheVariantOfTheBuildsGraphicStyle) {
    struct Case {
        const char* style;  // nullptr: no style file
        const char* scene;
    };
    for (const Case& c : {Case{"Irregular", "MenuScreen_Irregular"}, Case{"Papercut", "MenuScreen_Papercut"},
                          Case{nullptr, "MenuScreen_Papercut"}}) {
        SCOPED_TRACE(c.style ? c.style : "no file");
        // The file of the round before must go: the null case follows Papercut and would otherwise
        // pass by reading it again.
        std::filesystem::remove(folders.StreamingAssets() / "Vantor/graphicStyle.json");
        if (c.style) Asset("Vantor/graphicStyle.json", c.style);
        Vantor::VantorSceneLoader::LoadScene("MenuScreen");
        Frames(1);
        EXPECT_EQ(rt.activeScene().name(), c.scene);
    }
    EXPECT_TRUE(rt.log().Contains("graphicStyle.json", engine::LogLevel::Warning));
}

TEST_F(SceneLoader, AsynchronousLoadWaitsForActivation) {
    Asset("Vantor/graphicStyle.json", "Papercut");
    auto op = Vantor::VantorSceneLoader::LoadSceneAsync("MenuScreen");
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_NE(rt.activeScene().name(), "MenuScreen_Papercut");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(rt.activeScene().name(), "MenuScreen_Papercut");
}

}  // namespace
