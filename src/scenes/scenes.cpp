#include "scenes/scenes.h"

#include "platform/core/runtime.h"

namespace scenes {

void RegisterRunnerTest(engine::Runtime& runtime);
void RegisterShowcase(engine::Runtime& runtime);

void RegisterAll(engine::Runtime& runtime) {
    RegisterRunnerTest(runtime);
    RegisterShowcase(runtime);
}

}  // namespace scenes
