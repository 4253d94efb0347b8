/*
 * Checks how the graphic style is chosen from a small file in the streaming assets. The name is
 * read as raw text and compared as a whole, and it is read anew on each call, so a test can
 * rewrite the file within one runtime. The last test makes sure that the game's own file names one
 * of the two styles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "files/temp_folder.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "presentation/fonts/vantor_graphic_styles.h"
#include "support/runtime_fixture.h"

using Vantor::IsGraphicStyle;
using Vantor::ReadGraphicStyleName;
using Vantor::VantorGraphicStyles;

namespace {

// As the first base class it is built before the runtime and destroyed after it, so the folder
// exists as long as the runtime may use it.
struct TempHolder {
    engine::test::TempFolder temp;
};

class GraphicStyle : private TempHolder, public testing_support::RuntimeTest {
  protected:
    GraphicStyle()
        : folders(rt.Provide(std::make_unique<engine::Folders>(temp / "StreamingAssets", temp / "Resources",
                                                               temp / "data"))) {}
    void StyleFile(std::string_view text) {
        ASSERT_TRUE(engine::WriteFile(folders.StreamingAssets() / Vantor::kGraphicStyleFile, text));
    }
    engine::Folders& folders;
};

TEST_F(GraphicStyle, TheFileNamesTheStyleAsAWholeString) {
    struct Case {
        const char* text;
        bool papercut, irregular;
    };
    // Nothing is trimmed and case counts, so a trailing line feed is enough to match neither
    // style. An empty file is still a readable one: it gives an empty name, not the Papercut
    // fallback.
    const Case cases[] = {
        {"Papercut", true, false},   {"Irregular", false, true}, {"Irregular\n", false, false},
        {"irregular", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StyleFile(c.text);
        const std::string name = ReadGraphicStyleName();
        EXPECT_EQ(name, c.text);
        EXPECT_EQ(IsGraphicStyle(name, VantorGraphicStyles::Papercut), c.papercut);
        EXPECT_EQ(IsGraphicStyle(name, VantorGraphicStyles::Irregular), c.irregular);
    }
}

TEST_F(GraphicStyle, AnUnreadableFileIsPapercutAfterAWarning) {
    // No file has been written yet, so this is the fallback. It is not remembered: once the file
    // exists, the next call returns its content.
    EXPECT_EQ(ReadGraphicStyleName(), "Papercut");
    EXPECT_TRUE(rt.log().Contains("Error al leer el archivo Vantor/graphicStyle.json de StreamingAssets",
                                  engine::LogLevel::Warning));
    // Read again each time it is needed.
    StyleFile("Irregular");
    EXPECT_EQ(ReadGraphicStyleName(), "Irregular");
}

TEST(ShippedGraphicStyle, TheGamesFileNamesAKnownStyle) {
    engine::Runtime rt(engine::RuntimeOptions{.seed = 1, .echoLog = false});
    // ReadGraphicStyleName takes no path, so the real folders have to be registered with the
    // runtime first.
    rt.Provide(std::make_unique<engine::Folders>(
        engine::Folders::Locate(std::nullopt, [](const char*) { return std::nullopt; })));
    const std::string name = ReadGraphicStyleName();
    EXPECT_TRUE(IsGraphicStyle(name, VantorGraphicStyles::Papercut) ||
                IsGraphicStyle(name, VantorGraphicStyles::Irregular))
        << name;
}

}  // namespace
