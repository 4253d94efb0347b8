#include "scenes/scenes.h"

#include "platform/core/runtime.h"

namespace scenes {

void RegisterRunnerTest(engine::Runtime& runtime);
void RegisterShowcase(engine::Runtime& runtime);

const char* const kDemoScript = R"(# The headless demo: every screen there is, with a screenshot of each.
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
}

}  // namespace scenes
