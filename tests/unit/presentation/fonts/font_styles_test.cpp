/*
 * Covers the font styles from the JSON text to the label on screen: reading colours and fields,
 * finding a style by id, keeping the loaded resource for the run, and applying a style through an
 * attachment. Fixture tests write a styles file into a temporary resource folder and must do so
 * before the first lookup, because the first result is kept. The last test reads the game's own
 * file and checks the ids and limits the code relies on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "files/temp_folder.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/json/json.h"
#include "platform/ui/text.h"
#include "presentation/fonts/font_attachment.h"
#include "presentation/fonts/font_styles_param_file.h"
#include "ui/ui_fixture.h"

using engine::Color;
using Vantor::Fonts::FontAttachment;
using Vantor::Fonts::FontStyle;
using Vantor::Fonts::FontStylesParamFile;
using Vantor::Fonts::ParseColor;
namespace ui = engine::ui;

namespace {

// Listed before the runtime so the folder outlives its teardown.
struct TempHolder {
    engine::test::TempFolder temp;
};

// A runtime with its own resource folder, where a test writes the font styles file.
class FontStyles : private TempHolder, public ui_testing::UiTest {
  protected:
    // The folders are registered while the fixture is built, so they are in place before a test
    // body makes the first lookup.
    FontStyles()
        : folders(rt.Provide(std::make_unique<engine::Folders>(temp / "StreamingAssets", temp / "Resources",
                                                               temp / "data"))) {}

    // A failed assertion here leaves just this helper. The test that called it goes on, though it
    // is marked as failed.
    void StylesFile(std::string_view text) {
        ASSERT_TRUE(engine::WriteFile(folders.Resources() / FontStylesParamFile::ResourcePath(), text));
    }

    engine::Folders& folders;
};

// The two `twice` entries share an id but differ in size, 20 and 30, so a test can tell which one
// a lookup took. They also leave out `useAutosize` and the alpha digits to exercise the defaults.
constexpr const char* kStyles = R"({"fonts": [
    {"id": "title", "font": "DejaVuSans-Bold", "size": 60, "color": "#4A3426FF", "useAutosize": true},
    {"id": "body", "font": "DejaVuSans", "size": 40, "color": "#FF000080", "useAutosize": false},
    {"id": "twice", "font": "DejaVuSans", "size": 20, "color": "#000000"},
    {"id": "twice", "font": "DejaVuSans", "size": 30, "color": "#000000"}
]})";

TEST(FontStyleColors, ReadHexWithOrWithoutAlpha) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // A colour is `#` and six or eight hex digits in either case. The last pair is alpha, so 80
    // gives 128, and without it the colour is opaque. Seven digits, a missing `#`, a non-hex digit
    // or a colour name give no value instead of a fallback colour.
    const Case cases[] = {
        {"#4A3426FF", Color::Rgb(0x4A, 0x34, 0x26)},
        {"#ff000080", Color::Rgb(255, 0, 0, 128)},
        {"#FFFFFF", Color::White()},
        {"#00000000", Color::Clear()},
        {"4A3426FF", std::nullopt},
        {"#4A3426F", std::nullopt},
        {"#GG3426FF", std::nullopt},
        {"", std::nullopt},
        {"white", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColor(c.text), c.color);
    }
}

TEST(FontStylesFile, ReadsEveryFieldAndNamesTheFieldItCannotRead) {
    const FontStylesParamFile file = FontStylesParamFile::Parse(kStyles);
    ASSERT_EQ(file.fonts.size(), 4u);
    const FontStyle& title = file.fonts[0];
    EXPECT_EQ(title.id, "title");
    EXPECT_EQ(title.font, "DejaVuSans-Bold");
    EXPECT_EQ(title.size, 60);
    EXPECT_EQ(title.color, Color::Rgb(0x4A, 0x34, 0x26));
    EXPECT_TRUE(title.useAutosize);
    EXPECT_FALSE(file.fonts[2].useAutosize);  // missing: off

    // Duplicate ids: labels take the first, the screens' lookups the last.
    EXPECT_EQ(file.FirstStyle("twice")->size, 20);
    EXPECT_EQ(file.LastStyle("twice")->size, 30);
    EXPECT_EQ(file.FirstStyle("none"), nullptr);
    EXPECT_EQ(file.LastStyle("none"), nullptr);

    struct Bad {
        const char* text;
        const char* path;
    };
    // The path leads to the value that could not be read, with indexes from zero: a bad colour in
    // the second style is `fonts[1].color`. A wrong type for the list itself gives `fonts`, and
    // text that is not complete JSON has no place to name, so its path is empty.
    const Bad bad[] = {
        {R"({"fonts": [{"id": "a"}, {"id": "b", "color": "red"}]})", "fonts[1].color"},
        {R"({"fonts": [{"id": "a", "size": "big"}]})", "fonts[0].size"},
        {R"({"fonts": {"id": "a"}})", "fonts"},
        {R"({"fonts": [)", ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            FontStylesParamFile::Parse(b.text);
            // Reached when Parse returned without throwing; otherwise a text that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "read a broken file";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.Path(), b.path);
        }
    }
}

TEST_F(FontStyles, TheResourceIsLoadedOnceARun) {
    StylesFile(kStyles);
    const FontStylesParamFile* first = FontStylesParamFile::NullableInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fonts.size(), 4u);
    // The file now holds no styles, so the same pointer and the four fonts below show that the
    // lookups do not read it again.
    StylesFile(R"({"fonts": []})");
    EXPECT_EQ(FontStylesParamFile::NullableInstance(), first);
    EXPECT_EQ(&FontStylesParamFile::Instance(), first);
    EXPECT_EQ(FontStylesParamFile::Instance().fonts.size(), 4u);
}

TEST(FontStylesResource, AMissingOrBrokenResourceIsNoneAndAnEmptyInstance) {
    struct Case {
        // No value means that no file is written at all, which differs from a file with broken
        // content.
        std::optional<const char*> text;
        const char* why;
    };
    // `why` is a piece of text the warning must contain besides the resource path: the read
    // failure, the field at fault, or the general name when the text is not JSON.
    const Case cases[] = {
        {std::nullopt, "cannot read"}, {"{\"fonts\": 3}", "fonts"}, {"not json", "Font styles"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A run of its own for each case, as the resource is kept for the run.
        engine::test::TempFolder resources;
        // Declared after the temporary folder, so the runtime is torn down before the folder is
        // removed.
        engine::Runtime run(engine::RuntimeOptions{.seed = 1, .echoLog = false});
        run.Provide(
            std::make_unique<engine::Folders>(resources / "a", resources / "Resources", resources / "d"));
        if (c.text) {
            ASSERT_TRUE(
                engine::WriteFile(resources / "Resources" / FontStylesParamFile::ResourcePath(), *c.text));
        }
        // With no usable resource the two lookups differ: NullableInstance returns null, while
        // Instance still returns an object, with an empty list. Both run before the warnings are
        // counted, so the count of one also shows that the second lookup adds none.
        EXPECT_EQ(FontStylesParamFile::NullableInstance(), nullptr);
        EXPECT_TRUE(FontStylesParamFile::Instance().fonts.empty());
        EXPECT_TRUE(run.log().Contains("Vantor/Resources/FontStyleParams.json", engine::LogLevel::Warning));
        EXPECT_TRUE(run.log().Contains(c.why, engine::LogLevel::Warning));
        // Once a run, not on every lookup.
        size_t warnings = 0;
        // The comparison adds 1 for a warning and 0 for another level.
        for (const auto& entry : run.log().Captured()) warnings += entry.level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, 1u);
    }
}

TEST_F(FontStyles, AnAttachmentGivesItsLabelTheStylesLookOrLeavesItAlone) {
    StylesFile(kStyles);
    struct Look {
        int size;
        Color color;
        bool bold, autoSize;
        int minSize, maxSize;
    };
    const Look templateLook{36, Color::Rgb(1, 2, 3), false, true, 12, 36};
    struct Case {
        const char* style;
        Look expected;
    };
    // An unknown or empty id changes nothing. `title` turns autosizing on, and its range becomes 8
    // to the style's size, 60. `body` turns it off and leaves the template's 12 and 36 as they
    // were. Bold follows from the font name, and `twice` takes the first entry, size 20.
    const Case cases[] = {
        {"no.such.style", templateLook},
        {"", templateLook},
        {"title", {60, Color::Rgb(0x4A, 0x34, 0x26), true, true, 8, 60}},
        {"body", {40, Color::Rgb(255, 0, 0, 128), false, false, 12, 36}},
        {"twice", {20, Color::Black(), false, false, 12, 36}},
    };
    engine::Element& canvas = Canvas("Screen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const engine::Template labelTemplate{
            "Label", [&](engine::Element& root) {
                // The label gets its whole look before the attachment is added, so any difference
                // read later comes from the style.
                auto& label = root.AddComponent<ui::Text>("Hello", templateLook.size);
                label.color = templateLook.color;
                label.SetAutoSize(true, templateLook.minSize, templateLook.maxSize);
                root.AddComponent<FontAttachment>(c.style);
            }};
        auto& label = *rt.Instantiate(labelTemplate, canvas).GetComponent<ui::Text>();
        EXPECT_EQ(label.fontSize(), c.expected.size);
        EXPECT_EQ(label.color, c.expected.color);
        EXPECT_EQ(label.bold(), c.expected.bold);
        EXPECT_EQ(label.autoSize(), c.expected.autoSize);
        EXPECT_EQ(label.minSize(), c.expected.minSize);
        EXPECT_EQ(label.maxSize(), c.expected.maxSize);
    }
}

TEST_F(FontStyles, WithoutTheResourceALabelKeepsItsLook) {
    // No styles file is written in this test, so the id `title` finds nothing and the label's own
    // size and colour must survive.
    auto& label = ui::Build(Canvas("Screen"), "Label").Text("Hello", 44, Color::Rgb(9, 9, 9)).Get<ui::Text>();
    label.element().AddComponent<FontAttachment>("title");
    EXPECT_EQ(label.fontSize(), 44);
    EXPECT_EQ(label.color, Color::Rgb(9, 9, 9));
}

TEST(ShippedFontStyles, TheGamesFileHasTheLooksTheCodeAsksFor) {
    // Neither argument supplies a location, so Locate has to find the game's folders by its own
    // defaults.
    const engine::Folders folders =
        engine::Folders::Locate(std::nullopt, [](const char*) { return std::nullopt; });
    const auto text = engine::ReadTextFile(folders.Resources() / FontStylesParamFile::ResourcePath());
    ASSERT_TRUE(text);
    const FontStylesParamFile file = FontStylesParamFile::Parse(*text);
    // A missing id would not stop the game, since an attachment leaves its label alone, so this
    // list is what reveals a renamed or deleted style.
    for (const char* id :
         {"screen.titlescreen.levelbutton.unlocked", "screen.titlescreen.levelbutton.current", "small_color1",
          "small_color2", "popup.title", "popup.body", "popup.button", "button.label"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(file.FirstStyle(id), nullptr);
    }
    for (const FontStyle& style : file.fonts) {
        SCOPED_TRACE(style.id);
        EXPECT_EQ(file.FirstStyle(style.id), file.LastStyle(style.id));  // ids are unique
        // Autosizing in the attachment test runs from 8 up to the style's size; a smaller size
        // would put the maximum below the minimum.
        EXPECT_GE(style.size, 8);
        EXPECT_TRUE(style.font == "DejaVuSans" || style.font == "DejaVuSans-Bold");
    }
}

}  // namespace
