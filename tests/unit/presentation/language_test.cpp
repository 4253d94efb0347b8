/*
 * Tests how the game picks its language, loads the translation tables and keeps labels up to date.
 * LanguageManager settles the parameters and the current language; LanguageActionManager downloads
 * newer files if needed, loads the CSV tables and answers text lookups. A test writes its assets
 * and stored settings first and then calls Start, because the modules read them while they
 * initialise. Tests that loop over cases call Stop in between, so that each case gets new modules
 * and an empty log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/module_fixture.h"
#include "platform/ui/text.h"
#include "presentation/language/language_action_manager.h"
#include "presentation/language/language_attachment.h"
#include "presentation/language/language_manager.h"

namespace Vantor::Language {
namespace {

using engine::LogLevel;

constexpr const char* kParamsFile = "Vantor/languages_params.json";

// The arguments are pasted in as JSON, so file names must bring their own quotes: `"a", "b"`
// becomes the content of the list. Languages are given by number, and an empty string gives an
// empty list.
std::string Params(const std::string& defaultLanguage, const std::string& available, const std::string& files,
                   int version = 0) {
    return R"({"defaultLanguage": )" + defaultLanguage + R"(, "languagesVersionCode": )" + std::to_string(version) +
           R"(, "availableLanguages": [)" + available + R"(], "translationFiles": [)" + files + "]}";
}

class LanguageTest : public framework_test::ModuleTest {
protected:
    // The two modules started as the loader would, on a device set to the given language.
    void Start(const std::string& deviceLanguage = "English", bool withCloud = false) {
        engine::LocalServicesSettings settings;
        settings.systemLanguage = deviceLanguage;
        auto& services = Services(settings);
        // Start can run several times in one runtime, and a test may have called Services before
        // it, so the device is also told its language directly.
        services.device.SetSystemLanguage(deviceLanguage);
        if (withCloud) StartCloud(true, true);
        manager = &AddModule<LanguageManager>("LanguageManager");
        actions = &AddModule<LanguageActionManager>("LanguageActionManager");
        // The manager goes first, because the other module loads its tables for the language and
        // the file list that the manager has settled.
        manager->Init();
        actions->Init();
    }
    void Stop() {
        // Names that were not created, such as the cloud modules in a local test, are skipped, so
        // Stop may also come before the first Start. The log is cleared last, which removes
        // messages from the teardown as well.
        for (const char* name : {"LanguageManager", "LanguageActionManager", "Core", "Auth", "RemoteConfig", "Storage"})
            if (auto* e = rt.Find(name)) e->Destroy();
        Frames(1);
        rt.log().ClearCaptured();
    }
    // The marker keeps a missing text apart from one that is present but empty.
    std::string Text(const std::string& file, const std::string& code) {
        return actions->GetText(file, code).value_or("<none>");
    }

    // Both point into elements that Stop destroys, so they must not be used again until the next
    // Start has set them.
    LanguageManager* manager = nullptr;
    LanguageActionManager* actions = nullptr;
};

TEST_F(LanguageTest, ChoiceOfTheCurrentLanguage) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        const char* device;
        std::string defaultLanguage;
        std::string available;
        Language expected;
    };
    // The numbers are English 0, Spanish 1, French 2, German 3, Italian 4 and Portuguese 5. A
    // stored number in that range wins, offered or not. Next comes the device's language, if it is
    // offered, and then the default, which need not be offered. So a stored 9 is ignored and the
    // Spanish device decides, while a French device with default 3 and just English offered gives
    // German.
    const Case cases[] = {
        {"device language offered", {}, "Spanish", "0", "0, 1", Language::Spanish},
        {"device language not offered: the default", {}, "Spanish", "0", "0", Language::English},
        {"device language not one of the six", {}, "Japanese", "0", "0, 1", Language::English},
        {"an unknown device language", {}, "Unknown", "4", "0, 1", Language::Italian},
        {"the default need not be offered", {}, "French", "3", "0", Language::German},
        {"a stored choice wins", 2, "Spanish", "0", "0, 1", Language::French},
        {"a stored choice need not be offered", 5, "English", "0", "0", Language::Portuguese},
        {"a stored number that is no language", 9, "Spanish", "0", "0, 1", Language::Spanish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        // Removes the choice stored for the previous case, which would otherwise win over this
        // case's device language.
        store.DeleteAll();
        if (c.stored) store.SetInt("key_language_curr_language", *c.stored);
        Asset(kParamsFile, Params(c.defaultLanguage, c.available, ""));
        Start(c.device);
        EXPECT_EQ(manager->CurrentLanguage(), c.expected);
        EXPECT_EQ(actions->GetLanguage(), c.expected);
        EXPECT_EQ(store.HasKey("key_language_curr_language"), c.stored.has_value());  // the device's is not stored
    }
}

TEST_F(LanguageTest, ModulesInitialiseWithTheirLogLines) {
    Asset(kParamsFile, Params("0", "0, 1", ""));
    Start();
    EXPECT_TRUE(manager->initialized);
    EXPECT_TRUE(actions->initialized);
    // The order matters: a name's position is the language's number in the settings and the
    // parameters.
    EXPECT_EQ(manager->gameLanguages,
              (std::vector<std::string>{"English", "Spanish", "French", "German", "Italian", "Portuguese"}));
    EXPECT_TRUE(rt.log().Contains("Language Manager inicializado", LogLevel::Info));
    EXPECT_TRUE(rt.log().Contains("Language Actions Manager inicializado", LogLevel::Info));
}

TEST_F(LanguageTest, MissingParametersGiveEnglishAndNoTexts) {
    // The device is Spanish, yet the result is English: without a parameters file the built-in
    // parameters decide.
    Start("Spanish");
    EXPECT_EQ(manager->CurrentLanguage(), Language::English);
    EXPECT_TRUE(manager->LocalizationFiles().empty());
    EXPECT_TRUE(actions->initialized);
    EXPECT_EQ(actions->GetText("main_screen", "x"), std::nullopt);
}

TEST_F(LanguageTest, SwitchedOffModulesAnswerHarmlessly) {
    Asset(kParamsFile, Params("0", "0, 1", R"("main_screen")"));
    Asset("Vantor/Languages/main_screen.csv", "key,English\nplay,Play\n");
    // The assets above are valid, so the missing texts below come from the modules never having
    // been initialised and not from missing files.
    Services();
    manager = &AddModule<LanguageManager>("LanguageManager");
    actions = &AddModule<LanguageActionManager>("LanguageActionManager");
    Frames(1);
    // Never started: no tables, and the built-in parameters.
    EXPECT_EQ(actions->GetText("main_screen", "play"), std::nullopt);
    EXPECT_EQ(LanguageActionManager::Text("main_screen", "play"), std::nullopt);
    EXPECT_EQ(manager->CurrentLanguage(), Language::English);
    EXPECT_EQ(actions->getTextFormat("main_screen", "play", {"1"}), std::nullopt);
}

TEST_F(LanguageTest, TextsAndTheirFallbacks) {
    // The CSV reader drops an unquoted empty last cell, so the `english only` row needs both of
    // its closing commas. The first ends an empty Spanish cell and the second is followed by the
    // dropped one. With a single comma the Spanish cell would vanish, and the lookup would fall
    // back to English as it does for `short`.
    Asset("Vantor/Languages/game_screen.csv",
          "key,English,Spanish,\"German\"\n"
          "both,Both,Ambos,Beide\n"
          "english only,Only English,,\n"       // empty Spanish cell: present, and empty
          "short,Short\n"                        // no Spanish cell at all
          "format,\"Level {0} of {1}\",\"Nivel {0} de {1}\"\n");
    struct Case {
        const char* name;
        std::string params;
        const char* device;
        const char* code;
        std::string expected;
    };
    // A lookup tries the current language and then the default. For `short` the Spanish column is
    // beyond the end of the row, so the English `Short` is used. The fallback needs the default
    // among the offered languages: with just language 1 offered, the same lookup finds nothing.
    const Case cases[] = {
        {"current language", Params("0", "0, 1", R"("game_screen")"), "Spanish", "both", "Ambos"},
        {"an empty cell is a text", Params("0", "0, 1", R"("game_screen")"), "Spanish", "english only", ""},
        {"a row shorter than the current column: the default's text",
         Params("0", "0, 1", R"("game_screen")"), "Spanish", "short", "Short"},
        {"a default that is not offered gives no fallback", Params("0", "1", R"("game_screen")"), "Spanish", "short",
         "<none>"},
        {"missing in both", Params("0", "0, 1", R"("game_screen")"), "Spanish", "absent", "<none>"},
        {"a quoted header selects its column", Params("0", "0, 3", R"("game_screen")"), "German", "both", "Beide"},
        {"a file that is not listed is not loaded", Params("0", "0, 1", ""), "Spanish", "both", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        Asset(kParamsFile, c.params);
        Start(c.device);
        EXPECT_EQ(Text("game_screen", c.code), c.expected);
    }
    EXPECT_EQ(CountLevel(LogLevel::Error), 0u);
}

TEST_F(LanguageTest, HeaderCells) {
    struct Case {
        const char* name;
        std::string header;
        std::string expected;  // the German text of the row
    };
    // Header names are compared after spaces and quotes around them are removed. The tripled
    // quotes are needed because the CSV reader takes one layer off, leaving `"German"` with its
    // quotes. With two German columns the later one wins, so the row gives `Deutsch`. The first
    // column holds the text codes and is not taken as a language, whatever its header says.
    const Case cases[] = {
        {"spaces around the name", "key,English,  German  ", "Deutsch"},
        {"quotes around the name", "key,English,\"\"\"German\"\"\"", "Deutsch"},
        {"the last of two equal columns", "key,German,German", "Deutsch"},
        {"a language in the first column is never read", "German,English,Spanish", "<none>"},
        {"no such column", "key,English,Spanish", "<none>"},
    };
    Asset(kParamsFile, Params("1", "1, 3", R"("menu")"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        Asset("Vantor/Languages/menu.csv", c.header + "\ntitle,Englisch,Deutsch\n");
        Start("German");
        // Looks in the current language's table directly, under file name, `#` and text code.
        // GetText would fall back to the default, Spanish here, and for the header without German
        // it would return `Deutsch` from the Spanish column and hide the missing one.
        const auto text = actions->currLocaleStrings.find("menu#title");
        EXPECT_EQ(text == actions->currLocaleStrings.end() ? "<none>" : text->second, c.expected);
    }
}

TEST_F(LanguageTest, ABrokenFileLosesOnlyItsOwnRest) {
    // Six files are listed and four of them fail, each with one error, while the first and the
    // last still load. In `broken` the rows before the repeated code stay, the first `repeat`
    // keeps its text, and reading stops there, so `after` is lost.
    Asset(kParamsFile, Params("0", "0", R"("first", "broken", "missing", "../escape", "", "last")"));
    Asset("Vantor/Languages/first.csv", "key,English\na,A\n");
    Asset("Vantor/Languages/broken.csv", "key,English\nbefore,Before\nrepeat,One\nrepeat,Two\nafter,After\n");
    Asset("Vantor/Languages/last.csv", "key,English\nz,Z\n");
    // Blank lines give no records, so this file counts as having no rows. It is not listed until
    // the second start below.
    Asset("Vantor/Languages/empty.csv", "\n\n");
    Start();
    EXPECT_EQ(Text("first", "a"), "A");
    EXPECT_EQ(Text("broken", "before"), "Before");
    EXPECT_EQ(Text("broken", "repeat"), "One");
    EXPECT_EQ(Text("broken", "after"), "<none>");
    EXPECT_EQ(Text("last", "z"), "Z");
    EXPECT_EQ(CountLogged("Error al leer archivo de idioma broken: the text code repeat occurs twice", LogLevel::Error),
              1u);
    EXPECT_EQ(CountLogged("Error al leer archivo de idioma missing: ", LogLevel::Error), 1u);
    EXPECT_EQ(CountLogged("Error al leer archivo de idioma ../escape: ", LogLevel::Error), 1u);
    EXPECT_EQ(CountLogged("Error al leer archivo de idioma : ", LogLevel::Error), 1u);
    EXPECT_EQ(CountLevel(LogLevel::Error), 4u);

    Stop();
    Asset(kParamsFile, Params("0", "0", R"("empty")"));
    Start();
    EXPECT_TRUE(rt.log().Contains("Error al leer archivo de idioma empty: the file has no rows", LogLevel::Error));
}

TEST_F(LanguageTest, FormattedTexts) {
    Asset(kParamsFile, Params("0", "0", R"("game_screen")"));
    // In `{{{0}}}` the doubled braces stand for single ones around the parameter, so `x` gives
    // `{x}`. The `level` and `spec` cells are quoted in the CSV, and those quotes do not reach the
    // text.
    Asset("Vantor/Languages/game_screen.csv",
          "key,English\nlevel,\"Level {0} of {1}\"\nbraces,{{{0}}}\nspec,\"{0:D2}!\"\nplain,Hello\n"
          "huge,{99999999999999999999999}\n");
    Start();
    struct Case {
        const char* code;
        std::vector<std::string> parameters;
        std::optional<std::string> expected;
        bool warns;
    };
    // A placeholder without a parameter stays in the text and logs a warning, and so does an index
    // too large for a number. A format after the colon is ignored: `{0:D2}` with 5 gives `5`, not
    // `05`. A missing text gives no value and no warning.
    const Case cases[] = {
        {"level", {"3", "7"}, "Level 3 of 7", false},
        {"level", {"3"}, "Level 3 of {1}", true},
        {"braces", {"x"}, "{x}", false},
        {"huge", {"x"}, "{99999999999999999999999}", true},
        {"spec", {"5"}, "5!", false},
        {"plain", {}, "Hello", false},
        {"absent", {"1"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared for each case, so that the warning count belongs to this case alone.
        rt.log().ClearCaptured();
        EXPECT_EQ(actions->getTextFormat("game_screen", c.code, c.parameters), c.expected);
        EXPECT_EQ(CountLevel(LogLevel::Warning), c.warns ? 1u : 0u);
    }
}

TEST_F(LanguageTest, SetLanguageStoresReloadsAndThenAnnounces) {
    Asset(kParamsFile, Params("0", "0, 1", R"("main_screen")"));
    Asset("Vantor/Languages/main_screen.csv", "key,English,Spanish\nplay,Play,Jugar\n");
    Start("English");
    ASSERT_EQ(Text("main_screen", "play"), "Play");
    std::string seen;
    // The subscriber looks a text up while it is being told. It can see `Jugar` only if the tables
    // were reloaded before the announcement; labels refresh in the same way and depend on that
    // order.
    auto sub = LanguageActionManager::LanguageChanged.Subscribe([&] { seen = Text("main_screen", "play"); });
    actions->SetLanguage(Language::Spanish);
    EXPECT_EQ(seen, "Jugar");
    // The fallback of -1 is no language number, so a key that was never written cannot pass as
    // Spanish.
    EXPECT_EQ(store.GetInt("key_language_curr_language", -1), 1);
    EXPECT_GE(store.SaveCount(), 1);
    EXPECT_EQ(actions->GetLanguage(), Language::Spanish);
}

TEST_F(LanguageTest, NewerTranslationFilesAreDownloaded) {
    struct Case {
        const char* name;
        std::vector<std::string> inBucket;
        int storedAfter;
        std::string playText;  // main_screen's text after start-up
    };
    // Version 4 is offered and 3 is stored, so each case tries to download. The new version is
    // stored when both files arrive; after a partial failure 3 remains, which is still below 4, so
    // a later start tries again. A file that did arrive is used at once, and the others come from
    // the shipped copies.
    const Case cases[] = {
        {"all downloaded: the new version is stored", {"main_screen", "shop_screen"}, 4, "Play now"},
        {"one fails: the old version stays", {"main_screen"}, 3, "Play now"},
        {"all fail: the shipped copies", {}, 3, "Play"},
    };
    Asset(kParamsFile, Params("0", "0", R"("main_screen", "shop_screen")", 4));
    Asset("Vantor/Languages/main_screen.csv", "key,English\nplay,Play\n");
    Asset("Vantor/Languages/shop_screen.csv", "key,English\nbuy,Buy\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        // Empties the bucket and removes the copies downloaded for earlier cases. Otherwise the
        // last case would find `Play now` from before instead of the shipped `Play`.
        std::filesystem::remove_all(DataPath("cloud_storage"));
        std::filesystem::remove_all(DataPath("Vantor"));
        for (const auto& name : c.inBucket)
            ASSERT_TRUE(engine::WriteFile(DataPath("cloud_storage/Languages/" + name + ".csv"),
                                          name == "main_screen" ? "key,English\nplay,Play now\n" : "key,English\nbuy,Buy\n"));
        store.SetInt("key_curr_language_versioncode", 3);
        Start("English", true);
        EXPECT_TRUE(rt.log().Contains("Descargando archivos de lenguaje de Firebase Storage", LogLevel::Info));
        EXPECT_FALSE(actions->initialized);  // waits for the downloads
        // No table is loaded until the downloads have ended, so even a text that the shipped file
        // contains is not available yet.
        EXPECT_EQ(actions->GetText("main_screen", "play"), std::nullopt);
        // The downloads finish over later frames. The limit ends the wait, and with it the test,
        // if they never do.
        ASSERT_TRUE(rt.RunUntil([&] { return actions->initialized; }, 10));
        EXPECT_EQ(store.GetInt("key_curr_language_versioncode"), c.storedAfter);
        EXPECT_EQ(Text("main_screen", "play"), c.playText);
        EXPECT_EQ(Text("shop_screen", "buy"), "Buy");
    }
}

TEST_F(LanguageTest, UpToDateFilesAreNotDownloaded) {
    Asset(kParamsFile, Params("0", "0", R"("main_screen")", 4));
    Asset("Vantor/Languages/main_screen.csv", "key,English\nplay,Play\n");
    // The stored version equals the offered one, and just a higher offer starts a download.
    store.SetInt("key_curr_language_versioncode", 4);
    Start("English", true);
    EXPECT_TRUE(actions->initialized);
    EXPECT_FALSE(rt.log().Contains("Descargando archivos de lenguaje de Firebase Storage"));
    EXPECT_EQ(Text("main_screen", "play"), "Play");
}

TEST_F(LanguageTest, NewerVersionWithoutFilesFinishesAtOnce) {
    // Version 2 is newer than the unset stored one, but there is nothing to fetch. Initialisation
    // must end without waiting for a download that never reports, and the version is still stored.
    Asset(kParamsFile, Params("0", "0", "", 2));
    Start("English", true);
    EXPECT_TRUE(actions->initialized);
    EXPECT_EQ(store.GetInt("key_curr_language_versioncode"), 2);
}

TEST_F(LanguageTest, FileNamesThatWouldLeaveTheirFolderAreNeitherDownloadedNorRead) {
    // One name points out of its folder and the other is ordinary, so the test also shows that
    // refusing the first does not keep `ok` from being downloaded and loaded.
    Asset(kParamsFile, Params("0", "0", R"("../../services", "ok")", 1));
    ASSERT_TRUE(engine::WriteFile(DataPath("cloud_storage/Languages/ok.csv"), "key,English\nk,K\n"));
    Start("English", true);
    ASSERT_TRUE(rt.RunUntil([&] { return actions->initialized; }, 10));
    EXPECT_EQ(CountLogged("Error al leer archivo de idioma ../../services: a translation file name may hold only",
                          LogLevel::Error),
              2u);  // refused for the download and for the load
    // This line would name the file being fetched. Its absence shows that the name is refused
    // before a storage path is used.
    EXPECT_FALSE(rt.log().Contains("Orig File: Languages/../../services.csv"));
    EXPECT_EQ(store.GetInt("key_curr_language_versioncode"), 0);  // counted as a failed download
    EXPECT_EQ(Text("ok", "k"), "K");
}

TEST_F(LanguageTest, RemoteParametersAndDownloadsWithoutCloudServices) {
    Asset(kParamsFile, Params("0", "0", R"("main_screen")", 5));
    Asset("Vantor/Languages/main_screen.csv", "key,English\nplay,Play\n");
    // Differs from the shipped parameters in its default language, Spanish instead of English, so
    // the default that the manager reports tells which source was used.
    DataFile("remote_config.json", R"({"languages_params": {"defaultLanguage": 1, "availableLanguages": [1],
                                     "translationFiles": ["main_screen"]}})");
    engine::LocalServicesSettings settings;
    settings.dependencies.mode = engine::ServiceMode::Unavailable;
    // Called before Start so that the unavailable mode is in place when the cloud modules begin.
    // Start calls Services again, and the results below depend on this mode still holding.
    Services(settings);
    Start("English", true);
    // Without the services: the default file's parameters, and the storage refuses at once.
    EXPECT_EQ(manager->DefaultLanguage(), Language::English);
    // There is no wait for frames here: the storage refuses immediately, so the failed downloads
    // are already counted and the shipped table is loaded when Start returns.
    EXPECT_TRUE(actions->initialized);
    EXPECT_TRUE(rt.log().Contains("Error: The user is not authenticated in Firebase", LogLevel::Error));
    EXPECT_EQ(store.GetInt("key_curr_language_versioncode"), 0);
    EXPECT_EQ(Text("main_screen", "play"), "Play");
}

TEST_F(LanguageTest, RemoteLanguageParametersWin) {
    Asset(kParamsFile, Params("0", "0", R"("main_screen")"));
    Asset("Vantor/Languages/main_screen.csv", "key,English,Spanish\nplay,Play,Jugar\n");
    DataFile("remote_config.json", R"({"languages_params": {"defaultLanguage": 1, "availableLanguages": [1],
                                     "translationFiles": ["main_screen"]}})");
    // The remote parameters offer just Spanish, so a German device gets the remote default, 1, and
    // not the shipped default, 0.
    Start("German", true);
    EXPECT_EQ(manager->DefaultLanguage(), Language::Spanish);
    EXPECT_EQ(Text("main_screen", "play"), "Jugar");
}

TEST_F(LanguageTest, AttachedLabelsFollowTheLanguage) {
    Asset(kParamsFile, Params("0", "0, 1", R"("main_screen")"));
    Asset("Vantor/Languages/main_screen.csv", "key,English,Spanish\nplay,Play,Jugar\n");
    Start("English");
    // Created inactive so that the file and the key are set before the attachment is first
    // enabled; enabling is what fills in the text.
    engine::Element& label = rt.CreateElement("Label", false);
    auto& text = label.AddComponent<engine::ui::Text>("placeholder");
    auto& attachment = label.AddComponent<LanguageAttachment>();
    attachment.languageFile = "main_screen";
    attachment.languageKey = "play";
    label.SetActive(true);
    EXPECT_EQ(text.text(), "Play");
    actions->SetLanguage(Language::Spanish);
    EXPECT_EQ(text.text(), "Jugar");

    label.SetActive(false);
    // The label misses this change and keeps `Jugar`. Enabling it again looks the text up anew, so
    // the label catches up with whatever is current by then.
    actions->SetLanguage(Language::English);
    EXPECT_EQ(text.text(), "Jugar");  // not listening while disabled
    // A key without a text empties the label, while an empty key leaves it untouched, so a label
    // whose text is set by code can keep it.
    attachment.languageKey = "absent";
    label.SetActive(true);
    EXPECT_EQ(text.text(), "");
    attachment.languageKey = "";
    text.SetText("kept");
    attachment.SetText();
    EXPECT_EQ(text.text(), "kept");
}

TEST(TranslationFileNames, OnlyLettersDigitsUnderscoreAndHyphen) {
    for (const char* ok : {"main_screen", "shop-screen", "Items2"}) EXPECT_TRUE(IsSafeTranslationFileName(ok)) << ok;
    // The dot is refused along with slashes, so a name can neither climb out of its folder nor
    // bring its own extension. Letters outside ASCII, such as `ñ`, are refused too, as is the
    // empty name.
    for (const char* bad : {"", "../x", "a/b", "a.b", "a b", "a\\b", "ñ"}) EXPECT_FALSE(IsSafeTranslationFileName(bad)) << bad;
}

}  // namespace
}  // namespace Vantor::Language
