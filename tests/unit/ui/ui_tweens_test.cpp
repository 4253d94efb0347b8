/*
 * Runs fill, fade and size tweens lasting one second, checks their halfway and end values, then
 * destroys two targets mid-tween and keeps the frames running.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_tweens.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class UiTweens : public ui_testing::UiTest {
protected:
    UiTweens() { rt.AddSubsystem<TweenSystem>(); }
};

TEST_F(UiTweens, FadesAndFillsMoveFrameByFrameAndDieWithTheirComponent) {
    Element& root = Canvas("Screen");
    auto& image = Build(root, "Bar").Image().Get<Image>();
    image.type = Image::Type::Filled;
    image.SetFillAmount(0);
    DoFillAmount(image, 1, 1);
    DoFade(image, 0, 1);
    Frames(30);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    // One frame more than the remaining half second, so rounding in the summed frame times cannot
    // leave the tweens short of their end.
    Frames(31);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    EXPECT_FLOAT_EQ(image.color.a, 0);

    auto& group = root.AddComponent<CanvasGroup>();
    DoFade(group, 0, 1);
    Element& panel = Build(root, "Panel").element();
    DoSize(panel, {300, 50}, 1);
    Frames(30);
    panel.Destroy();
    group.Destroy();
    EXPECT_NO_THROW(Frames(60));
}

}  // namespace
