/*
 * Checks the RenderSystem, which runs ordered drawing passes once a frame and hands out pictures
 * from a resource folder. Passes live as long as their handles, so the tests keep handles in
 * locals and read the order of drawing from a shared list. The picture tests write small files
 * into a folder of their own, load them by path and use the renderer's counters and the log to
 * tell a cached answer from a new load. The remaining tests set the system up without a renderer,
 * on a Display, or after the scene already has components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/sprite_renderer.h"
#include "render/render_fixture.h"

using engine::Color;
using engine::PackRgba;
using engine::PassHandle;
using engine::Renderer;

namespace {

class Passes : public testing_support::NullRenderTest {
protected:
    std::vector<std::string> drawn;
    // The caller must keep the handle, since dropping it removes the pass. The callback writes to
    // the fixture's list, which outlives handles held in a test body.
    PassHandle Pass(int order, std::string name) {
        return rs->AddPass(order, [this, name](Renderer&) { drawn.push_back(name); });
    }
};

class Pictures : public testing_support::NullRenderTest {};

}  // namespace

TEST_F(Passes, DrawByOrderThenByWhenTheyWereAdded) {
    // Order -5 comes first, then 0; a and c share 10 and so keep the order in which they were
    // added.
    auto a = Pass(10, "a"), b = Pass(-5, "b"), c = Pass(10, "c"), d = Pass(0, "d");
    rs->DrawFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(rs->lastFrame().passes, 4);
    EXPECT_EQ(renderer.counters().frames, 1);
}

TEST_F(Passes, AResetOrDestroyedHandleRemovesItsPass) {
    auto a = Pass(1, "a");
    {
        // The handle ends with this block, before the first frame, so this pass is not drawn at
        // all.
        auto gone = Pass(2, "gone");
    }
    PassHandle moved = Pass(3, "moved");
    // The registration moves to target and stays alive there, so this pass is drawn in both frames
    // while a is drawn in the first alone.
    PassHandle target = std::move(moved);
    EXPECT_FALSE(moved.Active());
    rs->DrawFrame();
    a.Reset();
    rs->DrawFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "moved", "moved"}));
}

TEST_F(Passes, ChangesWhileDrawingTakeEffectNextFrame) {
    // Declared before first, so that handle goes before the two its callback refers to.
    PassHandle late, second;
    auto first = rs->AddPass(0, [&](Renderer&) {
        drawn.push_back("first");
        // An added pass waits for the next frame even though -1 sorts before the running one,
        // while a pass removed before its turn is skipped at once. Frame one therefore draws
        // first, and frame two late and then first.
        if (!late.Active()) late = Pass(-1, "late");
        second.Reset();
    });
    second = Pass(1, "second");
    rs->DrawFrame();
    rs->DrawFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "late", "first"}));
}

TEST_F(Passes, EachPassStartsUnclipped) {
    std::vector<bool> clipped;
    auto a = rs->AddPass(0, [&](Renderer& r) {
        clipped.push_back(renderer.clip().has_value());
        // The clip is left set on purpose: the next pass must not inherit it.
        r.SetClip(engine::PixelRect{0, 0, 1, 1});
    });
    auto b = rs->AddPass(1, [&](Renderer&) { clipped.push_back(renderer.clip().has_value()); });
    rs->DrawFrame();
    EXPECT_EQ(clipped, (std::vector<bool>{false, false}));
}

TEST_F(Passes, RunAsTheFramesRenderStep) {
    auto a = Pass(0, "a");
    // DrawFrame is not called here; running the runtime's frames has to clear, draw and count one
    // frame each time.
    Frames(3);
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(renderer.counters().frames, 3);
    EXPECT_EQ(renderer.counters().clears, 3);
}

TEST_F(Pictures, AreFoundWithOrWithoutExtensionAndLoadedOnce) {
    resources.Write("Objects/apple.png", testing_support::Square(8, PackRgba(255, 0, 0)));
    auto byName = rs->LoadTexture("Objects/apple");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->width(), 8);
    EXPECT_EQ(rs->LoadTexture("Objects/apple"), byName);
    // Two loads by the same name must read the file once. The load with the extension comes after
    // this count and need only succeed.
    EXPECT_EQ(renderer.counters().texturesLoaded, 1);
    EXPECT_TRUE(rs->LoadTexture("Objects/apple.png"));
}

TEST_F(Pictures, AMissingPictureIsNoneWarnedAboutOnce) {
    EXPECT_EQ(rs->LoadTexture("Objects/pear"), nullptr);
    EXPECT_EQ(rs->LoadSprite("Objects/pear"), nullptr);
    EXPECT_EQ(rs->LoadAlpha("Objects/pear"), nullptr);
    // Texture, sprite and alpha are three ways to ask for the same path, and together they may
    // warn once.
    size_t warnings = 0;
    for (const auto& e : rt.log().Captured()) warnings += e.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(rt.log().Contains("Objects/pear", engine::LogLevel::Warning));
}

TEST_F(Pictures, PathsLeavingTheResourceFolderAreRefused) {
    resources.Write("inside.png", testing_support::Square(2, PackRgba(1, 1, 1)));
    EXPECT_TRUE(rs->LoadTexture("inside"));
    EXPECT_EQ(rs->LoadTexture("../inside"), nullptr);
    // The same file that loaded by name is refused by its full path, so it is the form of the path
    // that is rejected and not a missing file.
    EXPECT_EQ(rs->LoadTexture((resources.root() / "inside.png").string()), nullptr);
}

TEST_F(Pictures, SpritesKnowTheirPathSizeAndAlpha) {
    engine::Image picture = testing_support::Square(50, PackRgba(0, 0, 0, 0));
    // One visible pixel off the diagonal: alpha at 1,2 but not at 2,1 shows that x and y are not
    // swapped.
    picture.at(1, 2) = PackRgba(9, 9, 9, 200);
    resources.Write("Characters/hero.png", picture);
    auto sprite = rs->LoadSprite("Characters/hero", {0, 0}, 100);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->path, "Characters/hero");
    // 50 pixels at 100 pixels per unit make half a unit.
    EXPECT_FLOAT_EQ(sprite->size().x, 0.5f);
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0, 0}));
    auto alpha = rs->LoadAlpha("Characters/hero");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->at(1, 2), 200);
    EXPECT_EQ(alpha->at(2, 1), 0);
    EXPECT_EQ(rs->LoadAlpha("Characters/hero"), alpha);
}

TEST_F(Pictures, GeneratedSpritesKeepTheirAlpha) {
    engine::Image image(4, 2, PackRgba(255, 255, 255, 10));
    auto sprite = rs->MakeSprite(image, {0.5f, 0.5f}, 2);
    // The picture was made in memory, so the sprite itself carries the alpha. Its width is 4
    // pixels / 2 per unit = 2 units.
    ASSERT_TRUE(sprite && sprite->alpha);
    EXPECT_EQ(sprite->alpha->at(3, 1), 10);
    EXPECT_FLOAT_EQ(sprite->size().x, 2);
    EXPECT_EQ(renderer.counters().texturesCreated, 1);
}

TEST(RenderSystemWithoutRenderer, DrawsNothingAndLoadsNone) {
    engine::Runtime rt({.echoLog = false});
    testing_support::TempResources resources;
    resources.Write("a.png", testing_support::Square(2, PackRgba(1, 1, 1)));
    auto& rs = rt.AddSubsystem<engine::RenderSystem>(nullptr, resources.root());
    int calls = 0;
    auto pass = rs.AddPass(0, [&](Renderer&) { ++calls; });
    rt.RunFrames(2);
    EXPECT_EQ(calls, 0);
    // The file exists and its alpha loads below, so the null texture comes from having no renderer
    // to make it.
    EXPECT_EQ(rs.LoadTexture("a"), nullptr);
    EXPECT_TRUE(rs.LoadAlpha("a"));  // outlines still work
    EXPECT_EQ(rs.screen().width, 1080);
    rs.SetScreenSize(1080, 2340);
    rs.SetSafeArea(80, 0);
    EXPECT_EQ(rs.screen().height, 2340);
    // The insets are given as top, then bottom: 80 off the top leaves 2340 - 80 = 2260, starting
    // at y = 0.
    EXPECT_EQ(rs.screen().safeArea, (engine::Rect{0, 0, 1080, 2260}));
}

TEST(RenderSystemFrame, ClearsCamerasThenPassesThenPresents) {
    testing_support::TempResources resources;
    engine::Runtime rt({.echoLog = false});
    auto screen = engine::SdlRenderer::CreateHeadless(10, 10);
    auto& rs = rt.AddSubsystem<engine::RenderSystem>(screen.get(), resources.root());
    rs.clearColor = Color{0, 1, 0, 1};
    // Covers the left half, so x = 2 shows the pass over the clear colour and x = 7 the clear
    // colour itself.
    auto pass = rs.AddPass(0, [](Renderer& r) { r.DrawQuad(nullptr, engine::Rect{0, 0, 5, 10}, Color{1, 0, 0, 1}); });
    rt.Step(1.f / 60);
    const engine::Image frame = screen->Capture();
    EXPECT_EQ(frame.at(2, 5), PackRgba(255, 0, 0));
    EXPECT_EQ(frame.at(7, 5), PackRgba(0, 255, 0));
}

TEST_F(Pictures, ASceneChangeForgetsPicturesNobodyHolds) {
    resources.Write("a.png", testing_support::Square(4, PackRgba(1, 1, 1)));
    resources.Write("b.png", testing_support::Square(4, PackRgba(2, 2, 2)));
    rt.RegisterScene("Next", [](engine::Scene&) {});
    // Holding this sprite is what keeps b's texture through the scene change.
    engine::SpritePtr kept = rs->LoadSprite("b");
    rs->LoadTexture("a");  // used once and dropped
    rs->LoadTexture("missing");
    Frames(1);
    // The failed load has an entry too, which makes three with a and b.
    EXPECT_EQ(rs->cachedPictures(), 3u);  // no scene change yet

    rt.LoadScene("Next");
    Frames(1);
    // Only a is forgotten. b is held by kept, and the failed path stays known, so asking for it
    // again below adds no second warning.
    EXPECT_EQ(rs->cachedPictures(), 2u);
    EXPECT_EQ(rs->LoadTexture("b"), kept->texture);
    rs->LoadTexture("a");
    EXPECT_EQ(renderer.counters().texturesLoaded, 3);  // a twice, b once
    size_t warnings = 0;
    rs->LoadTexture("missing");
    for (const auto& e : rt.log().Captured()) warnings += e.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1u);
}

TEST(RenderSystemOnADisplay, TakesItsScreenAndSafeArea) {
    engine::Runtime rt({.echoLog = false});
    engine::Display display(
        engine::DisplayOptions{.width = 1080, .height = 2340, .safeTop = 90, .headless = true, .nullRenderer = true});
    // Given a display, the system takes renderer, size and safe area from it rather than from
    // calls of its own.
    auto& rs = rt.AddSubsystem<engine::RenderSystem>(display, ".");
    EXPECT_EQ(rs.renderer(), &display.renderer());
    EXPECT_EQ(rs.screen().height, 2340);
    EXPECT_EQ(rs.screen().safeArea, display.screen().safeArea);
}

TEST(RenderSystemAddedLate, FindsTheCamerasAndPicturesAlreadyEnabled) {
    engine::Runtime rt({.echoLog = false});
    engine::NullRenderer renderer;
    auto& cam = rt.CreateElement("Camera");
    cam.AddComponent<engine::Camera>();
    auto& picture = rt.CreateElement("Picture");
    auto& shown = picture.AddComponent<engine::SpriteRenderer>();
    rt.CreateElement("Off").AddComponent<engine::SpriteRenderer>().SetEnabled(false);
    // The components were enabled before the system existed, so it has to look for them when it is
    // added. The disabled renderer must be left out.
    auto& rs = rt.AddSubsystem<engine::RenderSystem>(&renderer, ".");
    EXPECT_EQ(rs.cameras().size(), 1u);
    ASSERT_EQ(rs.drawables().size(), 1u);
    EXPECT_EQ(rs.drawables()[0], &shown);
}
