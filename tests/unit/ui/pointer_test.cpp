/*
 * Injects fingers and checks which element gets the press, click or drag. Points are mostly
 * written in canvas units and turned into screen pixels, and injected events take effect when
 * frames are run, so a test injects, runs frames and then reads its counters. The tests cover the
 * order in which overlapping elements are hit, the settings that keep an element from being
 * clicked, and the gestures that turn a press into something else. The last part asks for the
 * screen point of a scene object seen by a camera.
 */
#include <gtest/gtest.h>

#include "platform/ui/pointer_trigger.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;  // not the pixel buffer of the same name

class PointerTest : public ui_testing::UiTest {
protected:
    // A 200 x 100 button in the middle of a canvas, counting its clicks.
    Button& MakeButton(Element& parent, const std::string& name, int& clicks) {
        // The counter is captured by reference and must outlive the clicks. The button covers x
        // 440..640 and y 910..1010 unless it is moved or resized.
        return Build(parent, name).Size(200, 100).Image().Button([&clicks] { ++clicks; }).Get<Button>();
    }
    const Vec2 centre{540, 960};
};

TEST_F(PointerTest, TapOnAButtonClicksItOnce) {
    int clicks = 0;
    MakeButton(Canvas("Screen"), "Play", clicks);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

struct PressCase {
    const char* what;
    Vec2 press, release;
    int clicks;
};

class ClickNeedsPressAndReleaseInside : public PointerTest, public testing::WithParamInterface<PressCase> {};

TEST_P(ClickNeedsPressAndReleaseInside, Cases) {
    const PressCase& c = GetParam();
    int clicks = 0;
    MakeButton(Canvas("Screen"), "Play", clicks);
    // Press, move and release get a frame each, so the release is judged against a press already
    // handled.
    input.InjectPointerDown(Px(c.press));
    Frames(1);
    input.InjectPointerMove(Px(c.release));
    Frames(1);
    input.InjectPointerUp(Px(c.release));
    Frames(1);
    EXPECT_EQ(clicks, c.clicks) << c.what;
}

// Moving about 22 units inside the button still clicks. {640, 1010} is its exact top right corner,
// so the border belongs to the button.
INSTANTIATE_TEST_SUITE_P(Pointer, ClickNeedsPressAndReleaseInside,
                         testing::Values(PressCase{"inside, inside", {540, 960}, {560, 970}, 1},
                                         PressCase{"inside, released outside", {540, 960}, {900, 960}, 0},
                                         PressCase{"outside, released inside", {900, 960}, {540, 960}, 0},
                                         PressCase{"on the edge", {640, 1010}, {640, 1010}, 1}));

TEST_F(PointerTest, AButtonUnderAPopupCanvasGetsNoClick) {
    int under = 0, onPopup = 0;
    MakeButton(Canvas("Screen", 0), "Play", under);
    Element& popup = Canvas("Popup", 5);
    Build(popup, "Dim").Stretch().Image("", Color{0, 0, 0, 0.5f});
    MakeButton(popup, "Close", onPopup).element().rect().anchoredPosition = {0, 300};

    // The popup's own button covers y 1210..1310, so this tap meets the dimming image instead.
    Tap(centre);
    EXPECT_EQ(under, 0) << "the popup's dimming layer is on top";
    Tap(centre + Vec2{0, 300});
    EXPECT_EQ(onPopup, 1);

    popup.SetActive(false);
    Tap(centre);
    EXPECT_EQ(under, 1) << "with the popup gone the button is reachable again";
}

TEST_F(PointerTest, SortingOrderBeatsCreationOrder) {
    int back = 0, front = 0;
    // Front is created first; by creation order alone Back would lie on top and take the tap.
    MakeButton(Canvas("Front", 10), "A", front);
    MakeButton(Canvas("Back", 1), "B", back);
    Tap(centre);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
}

TEST_F(PointerTest, ANestedCanvasWithItsOwnSortingIsHitByItsOrder) {
    int screen = 0, popup = 0;
    Element& root = Canvas("Screen", 0);
    Element& layer = Build(root, "PopupLayer").Stretch();
    // The popup sits under the screen's button in the hierarchy but sorts above the canvas
    // that holds both.
    Element& popupCanvas = Build(layer, "Popup").Stretch().Canvas(3);
    MakeButton(popupCanvas, "Ok", popup);
    MakeButton(root, "Play", screen);
    Tap(centre);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(screen, 0);
}

TEST_F(PointerTest, LaterSiblingsAreOnTop) {
    int first = 0, second = 0;
    Element& root = Canvas("Screen");
    MakeButton(root, "First", first);
    Button& b = MakeButton(root, "Second", second);
    Tap(centre);
    EXPECT_EQ(second, 1);
    // Index 0 makes it the earliest sibling, which puts it under the first button.
    b.element().SetSiblingIndex(0);
    Tap(centre);
    EXPECT_EQ(first, 1);
}

TEST_F(PointerTest, OnlyRaycastTargetsOnActiveElementsCatchPointers) {
    int clicks = 0;
    Element& root = Canvas("Screen");
    MakeButton(root, "Play", clicks);
    Element& cover = Build(root, "Label").Size(400, 400).Text("Play").element();
    Tap(centre);
    EXPECT_EQ(clicks, 0) << "a text over the button catches the tap by default";
    cover.GetComponent<Text>()->raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    cover.GetComponent<Text>()->raycastTarget = true;
    cover.SetActive(false);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, AGraphicOnAChildClicksItsButton) {
    int clicks = 0;
    Button& b = MakeButton(Canvas("Screen"), "Play", clicks);
    // The label is the topmost thing hit and has no button itself, so the click has to go up to
    // its parent. A text that is merely the button's sibling would swallow the tap.
    Build(b.element(), "Label").Stretch().Text("Play");
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, NonInteractableButtonsAndBlockingGroupsStopClicks) {
    int clicks = 0;
    Element& root = Canvas("Screen");
    Button& b = MakeButton(root, "Play", clicks);
    b.SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    b.SetInteractable(true);
    // The group acts on everything below the root. Either flag alone stops the click, so each is
    // switched off by itself and the count stays 0 until both are on again.
    auto& group = root.AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    group.blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    group.blocksRaycasts = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, PressedTintShowsWhileHeldAndDisabledLookWhenOff) {
    int clicks = 0;
    Button& b = MakeButton(Canvas("Screen"), "Play", clicks);
    // Without a fade the tint reaches its target at once and can be compared exactly.
    b.colors.fadeDuration = 0;
    auto* image = b.element().GetComponent<Image>();
    input.InjectPointerDown(Px(centre));
    Frames(1);
    Frames(1);  // the fade runs in Update
    EXPECT_EQ(image->tint, b.colors.pressed);
    input.InjectPointerUp(Px(centre));
    Frames(1);
    EXPECT_EQ(image->tint, b.colors.normal);
    b.SetInteractable(false);
    Frames(1);
    EXPECT_EQ(image->tint, b.colors.disabled);
}

TEST_F(PointerTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    int clicks = 0;
    // 400 x 40, turned upright and doubled: it now covers x 500..580, y 560..1360.
    Button& b = MakeButton(Canvas("Screen"), "Bar", clicks);
    b.element().rect().sizeDelta = {400, 40};
    b.element().transform().localRotation = 90;
    b.element().transform().localScale = {2, 2, 1};
    // (840, 960) would hit the doubled bar if it were not turned, as it would then span x
    // 140..940.
    Tap(centre + Vec2{300, 0});
    EXPECT_EQ(clicks, 0);
    // (540, 1340) needs both changes: unscaled, the upright bar would end at y 1160.
    Tap(centre + Vec2{0, 380});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ATriggerSeesDownUpClickAndDrag) {
    std::vector<std::string> seen;
    Element& board = Build(Canvas("Screen"), "Board").Size(600, 600).Image().element();
    auto& trigger = board.AddComponent<PointerTrigger>();
    // The first entry spells out std::pair so the list's type can be deduced; the bare braces
    // after it convert to that type. Each listener owns its name but shares one list, which
    // records the order between events.
    for (auto [event, name] : {std::pair{&trigger.onDown, "down"}, {&trigger.onUp, "up"}, {&trigger.onClick, "click"},
                               {&trigger.onBeginDrag, "begin"}, {&trigger.onEndDrag, "end"}})
        trigger.Listen(*event, [&seen, name = std::string(name)](const PointerEvent&) { seen.push_back(name); });
    Tap(centre);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    seen.clear();
    Drag(centre, centre + Vec2{0, 200}, 4);
    // The up comes before the begin: the press ends when it turns into a drag, not when the finger
    // lifts.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "begin", "end"})) << "a drag is no click";
}

TEST_F(PointerTest, ADragOverAScrollViewCancelsTheButtonsClick) {
    int clicks = 0;
    Element& view = Build(Canvas("Screen"), "Scroll").Size(600, 800).Image().element();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.inertia = false;
    scroll.SetViewport(view);
    Element& content = Build(view, "Content").Size(600, 2000).element();
    scroll.SetContent(content);
    Button& item = MakeButton(content, "Item", clicks);
    Drag(centre, centre + Vec2{0, 100}, 5);
    EXPECT_EQ(clicks, 0);
    // The button has moved with the content to y 1010..1110, so the second gesture must start from
    // its new centre, (540, 1060).
    const Vec2 at = ui.ScreenToCanvas(*ScreenPointOf(item.element()));
    EXPECT_NEAR(at.y, centre.y + 100, 0.01f) << "the content followed the finger";
    Drag(at, at + Vec2{0, 5}, 1);
    EXPECT_EQ(clicks, 1) << "a small wobble stays a click";
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    Element& root = Canvas("Screen");
    MakeButton(root, "Left", left).element().rect().anchoredPosition = {-300, 0};
    MakeButton(root, "Right", right).element().rect().anchoredPosition = {300, 0};
    // The last argument tells the fingers apart; a release ends the press of its own finger.
    input.InjectPointerDown(Px(centre + Vec2{-300, 0}), 1);
    input.InjectPointerDown(Px(centre + Vec2{300, 0}), 2);
    Frames(1);
    input.InjectPointerUp(Px(centre + Vec2{300, 0}), 2);
    Frames(1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0) << "the first finger is still down";
    input.InjectPointerUp(Px(centre + Vec2{-300, 0}), 1);
    Frames(1);
    EXPECT_EQ(left, 1);
}

TEST_F(PointerTest, ADestroyedButtonMidPressIsForgotten) {
    int clicks = 0;
    Button& b = MakeButton(Canvas("Screen"), "Play", clicks);
    input.InjectPointerDown(Px(centre));
    Frames(1);
    b.element().Destroy();
    // This frame runs with the finger still down and its button gone, before the release arrives.
    Frames(1);
    input.InjectPointerUp(Px(centre));
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ScreenPointOfTapsTheElement) {
    int clicks = 0;
    Element& root = Canvas("Screen");
    // Pinned by its bottom right corner to (1060, 20), so it covers x 960..1060 and y 20..120 and
    // its centre is (1010, 70).
    Element& corner = Build(root, "Corner").Anchor({1, 0}).Pivot({1, 0}).Size(100, 100).Pos(-20, 20).element();
    MakeButton(corner, "Tiny", clicks).element().rect().sizeDelta = {50, 50};
    const auto p = ScreenPointOf(*root.Find("Corner/Tiny"));
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 1080 - 20 - 50);
    EXPECT_FLOAT_EQ(p->y, 20 + 50);
    input.InjectTap(*p);
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/polygon_collider_2d.h"

namespace {

TEST(ScreenPointOfSceneObjects, GoesThroughTheCameraToAPointInsideTheOutline) {
    engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
    rt.AddSubsystem<engine::RenderSystem>(nullptr, "");  // a 1080 x 1920 screen, nothing drawn
    engine::Element& cam = rt.CreateElement("Camera");
    cam.transform().localPosition = {0, 0, -10};
    cam.AddComponent<engine::Camera>().orthographicSize = 5;  // 192 pixels a unit
    engine::Element& apple = rt.CreateElement("Apple");
    apple.transform().localPosition = {1, 2, 0};
    // With no collider the point is the object's position, measured from the middle of the screen:
    // 5 units are half of the 1920 pixels.
    EXPECT_EQ(engine::ui::ScreenPointOf(apple), (engine::Vec2{540 + 192, 960 + 2 * 192}));
    // An L-shaped outline whose middle is outside it: the point is still inside.
    apple.AddComponent<engine::PolygonCollider2D>().SetPaths({{{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}});
    const auto p = engine::ui::ScreenPointOf(apple);
    ASSERT_TRUE(p);
    const engine::Vec2 world = cam.GetComponent<engine::Camera>()->ScreenToWorldPoint(*p);
    EXPECT_TRUE(apple.GetComponent<engine::PolygonCollider2D>()->OverlapPoint(world));
    apple.SetActive(false);
    EXPECT_FALSE(engine::ui::ScreenPointOf(apple));
}

}  // namespace
