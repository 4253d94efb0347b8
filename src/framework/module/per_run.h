#pragma once

#include <memory>

#include "platform/core/runtime.h"

namespace Vantor {

// State that the game's static classes keep for one run: it lives in the current runtime, so
// each test and each run starts afresh and nothing outlives the runtime.
template <class T>
T& PerRun() {
    engine::Runtime& rt = engine::Runtime::Current();
    if (T* state = rt.TryGet<T>()) return *state;
    return rt.Provide(std::make_unique<T>());
}

}  // namespace Vantor
