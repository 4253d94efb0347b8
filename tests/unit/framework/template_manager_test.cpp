/*
 * Drives the template manager with files written to the streaming assets and checks which module
 * kinds come out active. A build combines two sources, the template number and the file's list of
 * booleans, and its result is kept in static state until the next build or an explicit set. The
 * tests therefore rebuild or replace that state themselves whenever they change the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/template/template_manager.h"
#include "module_fixture.h"

namespace Vantor {
namespace {

using T = VantorModule::ModuleType;

// The default trueAt of -1 matches no index. List(3, false, 1) gives "[false,true,false]", and
// with value true trueAt makes no difference.
std::string List(int entries, bool value, int trueAt = -1) {
    std::string text = "[";
    for (int i = 0; i < entries; ++i) {
        if (i) text += ",";
        text += (value || i == trueAt) ? "true" : "false";
    }
    return text + "]";
}

class TemplateManagerTest : public framework_test::ModuleTest {};

// The outcome of every kind for a template file ("" for none); 'y' on, '.' off, index = kind.
TEST_F(TemplateManagerTest, OutcomeTable) {
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        const char* expected;
        bool warns = false;  // the file could not be had: one warning, then the alpha flavour
    };
    const std::string all18 = List(18, true), none18 = List(18, false), none19 = List(19, false);
    // Only the last kind, index 17, follows the file's list here; the template number decides the
    // other seventeen. With 18 entries it takes entry 17, so production with List(18, false, 17)
    // gives eighteen y. With 19 entries the template's built-in list decides it, and a short list
    // counts as padded with false.
    const Case cases[] = {
        {"no file: alpha, FTUE from the alpha list", "", "yyyyyyyyyyyy.....y", true},
        {"not JSON", "{template", "yyyyyyyyyyyy.....y", true},
        {"blank file", " ", "yyyyyyyyyyyy.....y", true},
        {"a list of numbers", R"({"template": 1, "activeModules": [1, 0]})", "yyyyyyyyyyyy.....y", true},
        {"beta, empty list: FTUE padded false", R"({"template": 1, "activeModules": []})", "yyyyyyyyyyyyyyyyy."},
        {"alpha, 18 all true", R"({"template": 0, "activeModules": )" + all18 + "}", "yyyyyyyyyyyy.....y"},
        {"alpha, 18 all false", R"({"template": 0, "activeModules": )" + none18 + "}", "yyyyyyyyyyyy......"},
        {"production, 18 false but FTUE", R"({"template": 2, "activeModules": )" + List(18, false, 17) + "}",
         "yyyyyyyyyyyyyyyyyy"},
        {"production, 18 all false", R"({"template": 2, "activeModules": )" + none18 + "}", "yyyyyyyyyyyyyyyyy."},
        {"beta, 19 all false: FTUE from the beta list", R"({"template": 1, "activeModules": )" + none19 + "}",
         "yyyyyyyyyyyyyyyyyy"},
        {"custom, 18 all true", R"({"template": 3, "activeModules": )" + all18 + "}", ".................y"},
        {"custom, 18 all false", R"({"template": 3, "activeModules": )" + none18 + "}", ".................."},
        {"custom, 19 all true", R"({"template": 3, "activeModules": )" + List(19, true) + "}", ".................."},
        {"custom, short list", R"({"template": 3, "activeModules": [true, true]})", ".................."},
        {"no template field: alpha", R"({"activeModules": []})", "yyyyyyyyyyyy......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folders.StreamingAssets() / TemplateManager::kTemplateFile);
        if (!c.file.empty()) Asset(TemplateManager::kTemplateFile, c.file);
        rt.log().ClearCaptured();
        // An explicit build is needed for each row, since IsActive alone would go on answering
        // from the row before.
        TemplateManager::BuildTemplateParams();
        std::string outcome;
        for (int kind = 0; kind < VantorModule::kModuleTypeCount; ++kind)
            outcome += TemplateManager::IsActive(static_cast<T>(kind)) ? 'y' : '.';
        EXPECT_EQ(outcome, c.expected);
        EXPECT_EQ(CountLevel(engine::LogLevel::Warning), c.warns ? 1u : 0u);
        // Rows with empty and two-entry lists pass through here too, so this shows that the build
        // fills them up.
        EXPECT_GE(TemplateManager::GetTemplateParams().activeModules.size(), 18u);
    }
}

TEST_F(TemplateManagerTest, ReadOnceAtTheFirstQuestionAndKeptForTheRun) {
    Asset(TemplateManager::kTemplateFile, R"({"template": 3, "activeModules": []})");
    // No build comes first: the question itself makes the manager read the file.
    EXPECT_FALSE(TemplateManager::IsActive(T::Currencies));
    Asset(TemplateManager::kTemplateFile, R"({"template": 2, "activeModules": []})");
    EXPECT_FALSE(TemplateManager::IsActive(T::Currencies));  // not read again
    TemplateManager::BuildTemplateParams();
    EXPECT_TRUE(TemplateManager::IsActive(T::Currencies));
    // The file still says template 2, so an inactive answer can only come from the params set
    // here.
    TemplateManager::SetTemplateParams({Template::Custom, {}});
    EXPECT_FALSE(TemplateManager::IsActive(T::Currencies));
    EXPECT_EQ(TemplateManager::GetTemplateParams().template_, Template::Custom);
}

TEST_F(TemplateManagerTest, BuiltInLists) {
    EXPECT_EQ(TemplateManager::alphaModules().size(), 13u);
    EXPECT_EQ(TemplateManager::betaModules().size(), 18u);
    EXPECT_EQ(TemplateManager::productionModules(), TemplateManager::betaModules());
    // Pins the order of the list as well as its length.
    EXPECT_EQ(TemplateManager::betaModules().back(), T::FreeCoins);
}

}  // namespace
}  // namespace Vantor
