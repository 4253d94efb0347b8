/*
 * Joins the separate scene registrations into one call and holds the text of the demo script.
 * RegisterAll only passes the runtime to each function in turn.
 */
#include "scenes/scenes.h"

#include "platform/core/runtime.h"

namespace scenes {

// These are declared here instead of through headers, so each needs a definition with this exact
// signature in namespace `scenes`, or the program does not link. A new scene needs both a
// declaration here and a call in RegisterAll.
void RegisterRunnerTest(engine::Runtime& runtime);
void RegisterShowcase(engine::Runtime& runtime);
void RegisterPopupShowcase(engine::Runtime& runtime);
void RegisterStartup(engine::Runtime& runtime);
void RegisterLevelTool(engine::Runtime& runtime);
void RegisterGameScreen(engine::Runtime& runtime);
void RegisterMenuScreen(engine::Runtime& runtime);
void RegisterPopupsPreview(engine::Runtime& runtime);
void RegisterChampionsScenes(engine::Runtime& runtime);
void RegisterSettingsPreview(engine::Runtime& runtime);

// A namespace-level const is normally private to its source file; the extern declaration in
// scenes.h makes this one visible elsewhere.
const char* const kDemoScript = R"(# The headless demo: every screen there is, with a screenshot of each.
wait 1s
screenshot start_screen.png
wait until scene LoadingScreen within 10s
wait 2s
screenshot loading_screen.png
wait until scene LoadedScreen within 30s
wait 1s
screenshot terms_popup.png
tap AcceptToggle
tap AcceptButton
wait until scene GameScreen within 10s
wait 1s
screenshot game_screen.png
tap "Key B"
tap "Key R"
wait 10f
screenshot game_tutorial.png
type EAD
wait 2500ms
type MILK
wait 300ms
screenshot game_word_solved.png
wait 2500ms
load Showcase
wait 1s
screenshot showcase.png
tap ShowcaseButton
tap Dropdown
wait 10f
screenshot showcase_dropdown.png
)";

void RegisterAll(engine::Runtime& runtime) {
    RegisterRunnerTest(runtime);
    RegisterShowcase(runtime);
    RegisterPopupShowcase(runtime);
    RegisterStartup(runtime);
    RegisterLevelTool(runtime);
    RegisterGameScreen(runtime);
    RegisterMenuScreen(runtime);
    RegisterPopupsPreview(runtime);
    RegisterChampionsScenes(runtime);
    RegisterSettingsPreview(runtime);
}

}  // namespace scenes
