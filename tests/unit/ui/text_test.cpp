#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The fixture's screen is 1080 wide, so a canvas unit is a pixel, and the fixed font makes
// every character half a size wide and every line 1.2 sizes tall.
class TextTest : public ui_testing::UiTest {
protected:
    Text& Label(const std::string& text, Vec2 size, int fontSize = 40) {
        return Build(Canvas("Screen"), "Label").Size(size.x, size.y).Text(text, fontSize).Get<Text>();
    }
};

// Counts the runs a font is asked to draw, to see the cache at work.
class CountingFont : public FixedFont {
public:
    std::shared_ptr<Texture> Render(std::string_view utf8, int px, bool) override {
        ++renders;
        return std::make_shared<ui_testing::FakeTexture>(static_cast<int>(CountCodePoints(utf8)) * px / 2, px);
    }
    int renders = 0;
};

TEST_F(TextTest, WordsWrapAtSpacesWithinTheBox) {
    Text& t = Label("one two three four", {200, 400}, 40);  // 20 units a character: 10 fit a line
    const auto& layout = t.CurrentLayout();
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].runs[0].text, "one two");
    EXPECT_EQ(layout.lines[1].runs[0].text, "three");
    EXPECT_EQ(layout.lines[2].runs[0].text, "four");
    EXPECT_FLOAT_EQ(layout.height, 3 * 48);
    t.SetWordWrap(false);
    EXPECT_EQ(t.CurrentLayout().lines.size(), 1u);
}

TEST_F(TextTest, AWordLongerThanTheBoxBreaksBetweenCharacters) {
    Text& t = Label("abcdefghijkl", {100, 400}, 40);  // 5 characters a line
    const auto& layout = t.CurrentLayout();
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].runs[0].text, "abcde");
    EXPECT_EQ(layout.lines[2].runs[0].text, "kl");
}

TEST_F(TextTest, AutoSizeShrinksALongTextIntoItsBox) {
    const std::string longText = "A rather long sentence that cannot possibly fit at sixty";
    Text& t = Label(longText, {300, 100}, 60);
    t.SetAutoSize(true, 8, 60);
    const auto& layout = t.CurrentLayout();
    EXPECT_LT(layout.fontSize, 60);
    EXPECT_GE(layout.fontSize, 8);
    EXPECT_LE(layout.width, 300.01f);
    EXPECT_LE(layout.height, 100.01f);
    EXPECT_TRUE(layout.fits);
    // And it is the largest size that fits.
    t.SetAutoSize(false);
    t.SetFontSize(layout.fontSize + 1);
    EXPECT_FALSE(t.CurrentLayout().fits);
}

TEST_F(TextTest, AutoSizeKeepsAShortTextAtItsMaximumAndAnImpossibleOneAtItsMinimum) {
    Text& t = Label("Hi", {300, 100}, 60);
    t.SetAutoSize(true, 8, 60);
    EXPECT_EQ(t.resolvedFontSize(), 60);
    t.SetText(std::string(5000, 'x'));
    EXPECT_EQ(t.resolvedFontSize(), 8);
}

struct AlignCase {
    TextAnchor anchor;
    float x, top;  // of the first run, in the element's frame
};

class TextAlignment : public TextTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheBlockInItsRectangle) {
    // "abcd" at 50: 100 wide, 60 tall, in a 300 x 200 box centred on the canvas (rect x 390..690, y 860..1060).
    Text& t = Label("abcd", {300, 200}, 50);
    t.alignment = GetParam().anchor;
    const auto rects = [&] {
        // A single link over the whole text tells where it is drawn.
        t.SetText("<link=\"all\">abcd</link>");
        return t.LinkRects("all");
    }();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].x, GetParam().x);
    EXPECT_FLOAT_EQ(rects[0].y + rects[0].height, GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Text, TextAlignment,
                         testing::Values(AlignCase{TextAnchor::UpperLeft, 390, 1060}, AlignCase{TextAnchor::UpperRight, 590, 1060},
                                         AlignCase{TextAnchor::MiddleCenter, 490, 990},
                                         AlignCase{TextAnchor::LowerCenter, 490, 920}));

TEST_F(TextTest, RichTextTagsSetColourBoldAndLinksAndUnknownTagsStayText) {
    const RichText r = ParseRichText("a<color=#FF0000>b<b>c</b></color><size=3>d", false);
    ASSERT_EQ(r.spans.size(), 4u);
    EXPECT_EQ(r.spans[0].text, "a");
    EXPECT_FALSE(r.spans[0].color);
    EXPECT_EQ(r.spans[1].text, "b");
    EXPECT_EQ(*r.spans[1].color, Color::Rgb(255, 0, 0));
    EXPECT_TRUE(r.spans[2].bold);
    EXPECT_EQ(*r.spans[2].color, Color::Rgb(255, 0, 0));
    EXPECT_EQ(r.spans[3].text, "<size=3>d");
    EXPECT_FALSE(r.spans[3].bold);
}

TEST_F(TextTest, LinkLookupReturnsTheLinkUnderThePointer) {
    // Each character 20 wide: "Read the " is 9, "terms" 5, " and " 5, "privacy" 7.
    Text& t = Label(R"(Read the <link="termsOfServices">terms</link> and <link="privacyPolicy">privacy</link>)", {1000, 100}, 40);
    t.alignment = TextAnchor::UpperLeft;
    const float left = 540 - 500, top = 960 + 50;
    auto at = [&](float characters) { return Px({left + characters * 20 + 5, top - 10}); };
    EXPECT_EQ(t.LinkAt(at(10)), "termsOfServices");
    EXPECT_EQ(t.LinkAt(at(20)), "privacyPolicy");
    EXPECT_EQ(t.LinkAt(at(2)), std::nullopt) << "plain text";
    EXPECT_EQ(t.LinkAt(at(16)), std::nullopt) << "between the links";
    EXPECT_EQ(t.LinkAt(Px({left + 200, top - 100})), std::nullopt) << "below the line";
    EXPECT_EQ(t.linkIds(), (std::vector<std::string>{"termsOfServices", "privacyPolicy"}));
}

TEST_F(TextTest, LinksFollowTheLabelWhenItWrapsOrMoves) {
    Text& t = Label(R"(aaaa <link="x">bbbb</link>)", {100, 200}, 40);  // "bbbb" wraps to line 2
    t.alignment = TextAnchor::UpperLeft;
    const auto rects = t.LinkRects("x");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].x, 490);
    EXPECT_FLOAT_EQ(rects[0].y, 1060 - 96);
    t.element().rect().anchoredPosition = {100, 0};
    EXPECT_EQ(t.LinkAt(Px({600, 1060 - 60})), "x");
}

TEST_F(TextTest, PreferredSizeIsTheUnwrappedWidthAndTheWrappedHeight) {
    Text& t = Label("one two three", {100, 50}, 40);
    EXPECT_FLOAT_EQ(t.preferredWidth(), 13 * 20);
    EXPECT_FLOAT_EQ(t.PreferredSize(140).y, 2 * 48);  // "one two" / "three"
}

TEST_F(TextTest, AnUnchangedLabelMakesItsTexturesOnce) {
    auto font = std::make_shared<CountingFont>();
    ui.SetFonts(font);
    Text& t = Label("<b>Score</b> 10", {400, 100}, 40);
    ui_testing::RecordingRenderer renderer(1080, 1920);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        ui.Draw(renderer);
    }
    EXPECT_EQ(font->renders, 2) << "two runs, drawn once each";
    t.SetText("<b>Score</b> 11");
    ui.Draw(renderer);
    EXPECT_EQ(font->renders, 4);
    t.color = Color::Rgb(255, 0, 0);  // colour is vertex colour: nothing to redraw
    ui.Draw(renderer);
    EXPECT_EQ(font->renders, 4);
}

}  // namespace
