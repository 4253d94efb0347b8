/*
 * Checks text measuring, drawing and caching in a FontLibrary that makes its textures through a
 * NullRenderer, whose counters show how many were really created. Measure and Render must agree on
 * width for the same font key and text, since layouts are worked out from one and drawn with the
 * other. The last tests cover fonts that cannot be found, where the shared log must hold a single
 * error, and a library without a renderer.
 */
#include <gtest/gtest.h>

#include "platform/render/font_library.h"
#include "platform/render/null_renderer.h"
#include "support/runtime_fixture.h"

using engine::FontKey;
using engine::FontLibrary;
using engine::NullRenderer;

namespace {

class Fonts : public testing_support::RuntimeTest {
protected:
    NullRenderer renderer;
    // Takes the address of the renderer, which is therefore declared first and destroyed last.
    FontLibrary fonts{&renderer};
};

}  // namespace

TEST_F(Fonts, MeasuresGrowWithTheTextAndTheSize) {
    const auto short32 = fonts.Measure({.size = 32}, "Hola");
    const auto long32 = fonts.Measure({.size = 32}, "Hola mundo");
    const auto short64 = fonts.Measure({.size = 64}, "Hola");
    EXPECT_GT(short32.width, 0);
    EXPECT_GT(long32.width, short32.width);
    // Glyph widths are rounded to pixels, so twice the size is only about twice the width.
    EXPECT_NEAR(short64.width, 2 * short32.width, 3);
    EXPECT_GT(short32.ascent, short32.descent);
    EXPECT_NEAR(short32.height, short32.ascent + short32.descent, 1);
    EXPECT_GE(short32.lineHeight, short32.height);
    EXPECT_EQ(fonts.Measure({.size = 32}, "").width, 0);
    // Empty text is as tall as a line with letters, so a label does not change height when its
    // text is cleared.
    EXPECT_EQ(fonts.Measure({.size = 32}, "").height, short32.height);
}

TEST_F(Fonts, BoldUsesTheBoldFaceWhichIsWider) {
    const int regular = fonts.Measure({.size = 40}, "Bienvenue").width;
    const int bold = fonts.Measure({.size = 40, .bold = true}, "Bienvenue").width;
    EXPECT_GT(bold, regular);
    // The bold flag on the default family must lead to the same face as naming that face directly.
    EXPECT_EQ(bold, fonts.Measure({.family = "DejaVuSans-Bold", .size = 40}, "Bienvenue").width);
}

TEST_F(Fonts, EveryAccentOfTheSixLanguagesHasAGlyph) {
    const char* letters = "ñÑ¿¡áéíóúÁÉÍÓÚüÜ çÇœŒàâêîôûëïÿÀÂÊÎÔÛËÏŸ äöüÄÖÜß èìòùÈÌÒÙ ãõÃÕ «»€";
    for (bool bold : {false, true}) EXPECT_TRUE(fonts.CanDraw({.size = 30, .bold = bold}, letters)) << bold;
    // The a can be drawn, so one character without a glyph is enough to fail the whole text.
    EXPECT_FALSE(fonts.CanDraw({.size = 30}, "a\xEE\x80\x80"));  // a private-use character
}

TEST_F(Fonts, TheSameTextIsDrawnOnce) {
    const auto first = fonts.Render({.size = 32}, "Nivel 12");
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(first.width, fonts.Measure({.size = 32}, "Nivel 12").width);
    // Counted after the first Render, so the difference shows just what later calls create.
    const auto made = renderer.counters().texturesCreated;
    const auto again = fonts.Render({.size = 32}, "Nivel 12");
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_EQ(renderer.counters().texturesCreated, made);
    // Any part of the key that differs is another text.
    fonts.Render({.size = 33}, "Nivel 12");
    fonts.Render({.size = 32, .bold = true}, "Nivel 12");
    fonts.Render({.size = 32}, "Nivel 13");
    EXPECT_EQ(renderer.counters().texturesCreated, made + 3);
}

TEST_F(Fonts, TheCacheIsBoundedAndDropsTheLeastRecentlyUsed) {
    FontLibrary small(&renderer, 2);
    auto texturesFor = [&](const char* text) {
        const auto before = renderer.counters().texturesCreated;
        small.Render({.size = 20}, text);
        return renderer.counters().texturesCreated - before;
    };
    EXPECT_EQ(texturesFor("a"), 1);
    EXPECT_EQ(texturesFor("b"), 1);
    EXPECT_EQ(texturesFor("a"), 0);  // a is now the most recent
    EXPECT_EQ(texturesFor("c"), 1);  // drops b
    EXPECT_EQ(small.cachedRuns(), 2u);
    EXPECT_EQ(texturesFor("a"), 0);
    // It was dropped for c, so it is made anew, and with room for two this pushes out c in turn.
    EXPECT_EQ(texturesFor("b"), 1);
}

TEST_F(Fonts, EmptyTextHasNoTextureButALineHeight) {
    const auto run = fonts.Render({.size = 24}, "");
    EXPECT_FALSE(run.texture);
    EXPECT_EQ(run.width, 0);
    EXPECT_GT(run.height, 0);
}

TEST_F(Fonts, FitStopsOnACharacterBoundary) {
    const FontKey key{.size = 30};
    const std::string text = "ééééé";  // two bytes each
    const int two = fonts.Measure(key, "éé").width;
    EXPECT_EQ(fonts.Fit(key, text, two), 4u);
    // One pixel short of two letters must fall back to 2 bytes; 3 would cut the second é in half.
    EXPECT_EQ(fonts.Fit(key, text, two - 1), 2u);
    EXPECT_EQ(fonts.Fit(key, text, 100000), text.size());
    EXPECT_EQ(fonts.Fit(key, text, 0), 0u);
}

TEST_F(Fonts, AMissingFontIsReportedOnceAndDrawsNothing) {
    fonts.RegisterFont("Gone", "/no/such/font.ttf");
    const FontKey key{.family = "Gone", .size = 20};
    const auto m = fonts.Measure(key, "abc");
    // A second text with the same broken font, so the single error counted below is per font and
    // not per text.
    fonts.Measure(key, "abcd");
    const auto run = fonts.Render(key, "abc");
    EXPECT_GT(m.width, 0);  // an estimate keeps layouts sensible
    EXPECT_GT(m.lineHeight, 0);
    EXPECT_FALSE(run.texture);
    size_t errors = 0;
    // The comparison adds 1 for an error and 0 for other levels.
    for (const auto& entry : rt.log().Captured()) errors += entry.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
}

TEST_F(Fonts, AnUnknownFamilyIsReportedOnce) {
    fonts.Measure({.family = "Nope"}, "x");
    fonts.Render({.family = "Nope"}, "x");
    EXPECT_TRUE(rt.log().Contains("Nope", engine::LogLevel::Error));
    // Counts messages of every level, so the fallback may not log a warning of its own either.
    EXPECT_EQ(rt.log().Captured().size(), 1u);
}

TEST(FontsWithoutRenderer, MeasureButMakeNoTextures) {
    engine::Runtime rt({.echoLog = false});
    FontLibrary fonts(nullptr);
    const auto run = fonts.Render({.size = 20}, "abc");
    EXPECT_FALSE(run.texture);
    // The width comes from measuring, so layout works the same with no renderer to draw with.
    EXPECT_EQ(run.width, fonts.Measure({.size = 20}, "abc").width);
}
